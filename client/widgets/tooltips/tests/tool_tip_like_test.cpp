#include "client/widgets/tooltips/tool_tip_like.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/gui/core/gui_services.h"
#include "client/widgets/tooltips/tests/support/tooltip_stage.h"
#include "client/widgets/tooltips/tooltip_base.h"
#include "engine/ui/canvas.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using engine::math::Vector2;
using engine::ui::UiRect;

// A screen tooltip kind showing an int.
class NumberTip : public GlobalToolTip, public IDataView<int> {
public:
    std::vector<int> shown;
    void SetData(int data) override { shown.push_back(data); }
    BOOST_DESCRIBE_CLASS(NumberTip, (GlobalToolTip), (), (), ())
};

class WorldTip : public TooltipBase {
public:
    BOOST_DESCRIBE_CLASS(WorldTip, (TooltipBase), (), (), ())
};

// The template: a tooltip over the whole canvas with a 200 × 100 panel holding a button and the
// four arrows; a target "Target" and an unrelated "Other" on the canvas.
class ToolTipLikeTest : public ::testing::Test {
protected:
    ToolTipLikeTest() {
        SceneObject& tip = stage.Stretched("Tip", stage.canvas);
        SceneObject& panel = stage.Rect("Panel", {0, 0}, {200, 100}, &tip);
        stage.Rect("Button", {0, 0}, {50, 50}, &panel);
        templ = &stage.AddRead<NumberTip>(tip);
        templ->tooltip = panel.Get<UiRect>();
        for (const char* name : {"Top arrow", "Left arrow", "Right arrow", "Bottom arrow"}) {
            templ->arrows.emplace_back(&stage.Rect(name, {0, 0}, {20, 20}, &panel, false));
        }
        stage.UseTemplate(*templ);
        target = stage.Rect("Target", {0, 0}, {100, 100}).Get<UiRect>();
        stage.Rect("Other", {-700, -400}, {100, 100});
    }

    NumberTip* Show(TooltipPosition position) {
        return GlobalToolTip::ShowRaw<NumberTip>(7, target, nullptr, position).result.Get();
    }
    static Vector2 Arrow(const NumberTip& tip, int side) { return tip.arrows[side]->Get<UiRect>()->anchoredPosition; }

    TooltipStage stage;
    NumberTip* templ = nullptr;
    UiRect* target = nullptr;
};

TEST_F(ToolTipLikeTest, PlacementPicksTheSideAndKeepsThePanelInsideWithTheArrowOnTheTarget) {
    struct Case {
        const char* name;
        TooltipPosition position;
        Vector2 targetAt;
        int side;         // the side in use, and the one arrow shown (none for Fixed)
        Vector2 panelAt;  // the panel's anchored position
        float arrowShift;
    };
    const Case cases[] = {
        // TopOrBottom: a target in the upper half opens below, in the lower half above, at exactly half above.
        {"upper half", TooltipPosition::TopOrBottom, {0, 300}, 3, {0, 250}, 0},
        {"lower half", TooltipPosition::TopOrBottom, {0, -300}, 0, {0, -250}, 0},
        {"exactly half", TooltipPosition::TopOrBottom, {0, 0}, 0, {0, 50}, 0},
        // 900 + 100 sticks out of 960 by 40: the panel goes 40 left, its arrow 40 right.
        {"right overflow", TooltipPosition::Top, {900, 0}, 0, {860, 50}, 40},
        {"left overflow below", TooltipPosition::Bottom, {-920, 0}, 3, {-860, -50}, -60},
        {"right half goes left", TooltipPosition::LeftOrRight, {300, 0}, 1, {250, 0}, 0},
        // Fixed: where the template put it, never clamped.
        {"fixed", TooltipPosition::Fixed, {900, 0}, 4, {950, 0}, 0},
    };
    templ->tooltip->anchoredPosition = {950, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->anchoredPosition = c.targetAt;
        NumberTip* tip = Show(c.position);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->shown, std::vector<int>{7});
        EXPECT_EQ(tip->actualPosition, c.side);
        EXPECT_EQ(tip->tooltip->anchoredPosition, c.panelAt);
        EXPECT_EQ(tip->anchorPos, c.panelAt);
        for (int side = 0; side < 4; ++side) {
            if (c.side == 4) {
                EXPECT_TRUE(tip->arrows[side]->ActiveSelf());
                EXPECT_EQ(Arrow(*tip, side), Vector2{});
            } else {
                EXPECT_EQ(tip->arrows[side]->ActiveSelf(), side == c.side) << side;
            }
        }
        if (c.side == 0 || c.side == 3) {
            EXPECT_EQ(Arrow(*tip, c.side).x, c.arrowShift);
        }
        engine::core::Destroy(&tip->Owner());
        stage.Frames();
    }
}

TEST_F(ToolTipLikeTest, TheTemplatesPositionStaysWithUseDefaultAndThePanelFollowsTheTarget) {
    templ->position = TooltipPosition::Bottom;
    target->anchoredPosition = {0, -300};
    NumberTip* tip = Show(ToolTipLike::UseDefault);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->position, TooltipPosition::Bottom);
    EXPECT_EQ(tip->tooltip->anchoredPosition, (Vector2{0, -350}));
    EXPECT_EQ(tip->tooltip->pivot, (Vector2{0.5f, 1}));
    // Its own canvas sorts at 100.
    auto* canvas = tip->Owner().Get<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->ownSorting);
    EXPECT_EQ(canvas->sortingOrder, 100);
    target->anchoredPosition = {0, -200};
    stage.Frames();
    EXPECT_EQ(tip->tooltip->anchoredPosition, (Vector2{0, -250}));
}

// A tooltip without a container opens on the target's root canvas, also when the canvas hangs
// below a holder without one (as the screens hang below the screen controller), and on the root of
// the target's hierarchy when no canvas holds it.
TEST_F(ToolTipLikeTest, WithoutAContainerTheTooltipOpensOnTheTargetsRootCanvas) {
    SceneObject& holder = stage.world.table().Create("Screen controller");
    stage.canvas->SetParent(&holder, false);
    target->Owner().SetParent(&stage.Stretched("Content", stage.canvas), false);
    NumberTip* onCanvas = Show(TooltipPosition::Top);
    ASSERT_NE(onCanvas, nullptr);
    EXPECT_EQ(onCanvas->Owner().Parent(), stage.canvas);

    SceneObject& loose = stage.world.table().Create("Loose");
    SceneObject& inside = stage.world.table().Create("Inside");
    inside.SetParent(&loose, false);
    auto& looseTarget = inside.Add<UiRect>();
    NumberTip* onRoot = GlobalToolTip::ShowRaw<NumberTip>(8, &looseTarget, nullptr, TooltipPosition::Top).result.Get();
    ASSERT_NE(onRoot, nullptr);
    EXPECT_EQ(onRoot->Owner().Parent(), &loose);
}

// Focus: the tooltip starts selected; a tap on its button or on a cash confirmation keeps it, a
// tap elsewhere closes it with false; a hidden target closes it on the next frame.
TEST_F(ToolTipLikeTest, ClosesWhenTheSelectionLeavesItAndWhenTheTargetGoes) {
    auto promise = GlobalToolTip::ShowRaw<NumberTip>(1, target, nullptr, TooltipPosition::Top);
    NumberTip* tip = promise.result.Get();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(stage.Selected(), &tip->Owner());
    EXPECT_EQ(ToolTipLike::GetCurrent<NumberTip>(), tip);
    auto answer = tip->ToTask();

    stage.Tap("Canvas/Tip/Panel/Button");
    ASSERT_NE(promise.result.Get(), nullptr);
    EXPECT_FALSE(tip->closing);

    SceneObject& cash = stage.Rect("Cash", {700, -400}, {100, 100});
    TooltipBase::InsideCashConfirmation() = [&](const SceneObject& object) { return IsSelfOrBelow(&object, cash); };
    stage.events->SetSelected(&cash);
    stage.Frames();
    EXPECT_FALSE(tip->closing);
    EXPECT_EQ(stage.Selected(), &tip->Owner());

    stage.Tap("Canvas/Other");
    stage.Frames();
    EXPECT_EQ(promise.result.Get(), nullptr);
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_FALSE(answer.GetResult());
    EXPECT_EQ(ToolTipLike::GetCurrent<NumberTip>(), nullptr);

    auto second = GlobalToolTip::ShowRaw<NumberTip>(2, target, nullptr, TooltipPosition::Top);
    ASSERT_NE(second.result.Get(), nullptr);
    stage.Frames();
    EXPECT_FALSE(second.result->closing);
    target->Owner().SetActive(false);
    stage.Frames(2);
    EXPECT_EQ(second.result.Get(), nullptr);
}

// A world tooltip is registered while open; one opened this frame survives CloseTooltips.
TEST_F(ToolTipLikeTest, WorldTooltipsRegisterWhileOpenAndSurviveTheirOwnFrame) {
    SceneObject& templObject = stage.Rect("World tip", {0, 0}, {100, 100}, nullptr, false);
    stage.UseTemplate(stage.AddRead<WorldTip>(templObject));
    WorldTip* tip = UIBlueprint<>::ShowRaw<WorldTip>(stage.canvas).result.Get();
    ASSERT_NE(tip, nullptr);
    const engine::core::ObjectRef<WorldTip> alive(tip);
    EXPECT_TRUE(tip->IgnoresLayout());
    EXPECT_EQ(stage.world.controller->allTooltips(), std::vector<IWorldTooltip*>{tip});
    stage.world.controller->CloseTooltips();
    EXPECT_FALSE(tip->closing);
    stage.Frames();
    stage.world.controller->CloseTooltips();
    EXPECT_TRUE(stage.world.controller->allTooltips().empty());
    stage.Frames();
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace tamrows::client::testing
