/*
 * Runs the static GUI helpers against a small live scene: visibility in a scroll view, smooth and
 * delayed scrolling, handing a drag to a parent, storing event listeners and changing a graphic's
 * alpha. The fixture builds a fresh scroll view for its tests, and the scroll tests step frames
 * and read the normalized vertical position, which is 1 at the top and 0 at the bottom. Smooth
 * scrolls report through a task completion source: true when the scroll ran to its target, false
 * when another one replaced it or there was nothing to scroll to.
 */
#include "client/gui/core/gui_utils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/gui/core/tests/support/gui_world.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {
namespace {

using engine::math::Vector2;

// Serves two tests: it counts the begin-drag events handed to it, and it has a method that can be
// registered as an invokable.
class Probe : public engine::core::Component, public engine::ui::BeginDragReceiver {
public:
    int begun = 0;
    void OnBeginDrag(engine::ui::PointerData&) override { ++begun; }
    // Empty because the listener test stores calls to it by name and never looks for an effect.
    void Public() {}
};

// A 100 × 100 scroll view whose content is a column of 50 items of 100 × 20 (1000 high).
class GuiUtilsTest : public ::testing::Test {
protected:
    GuiWorld world;
    engine::core::SceneObject& viewObject = world.Object("View");
    engine::ui::ScrollView* view = nullptr;
    engine::ui::UiRect* content = nullptr;
    std::vector<engine::ui::UiRect*> items;

    void SetUp() override {
        viewObject.Add<engine::ui::UiRect>().sizeDelta = {100, 100};
        view = &viewObject.Add<engine::ui::ScrollView>();
        view->horizontal = false;
        engine::core::SceneObject& contentObject = world.Object("Content", &viewObject);
        content = &contentObject.Add<engine::ui::UiRect>();
        // Anchors and pivot sit at the top middle, so the content hangs down from the view's top
        // edge and the items' offsets are negative.
        content->anchorMin = content->anchorMax = {0.5f, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {100, 1000};
        view->content = content;
        for (int i = 0; i < 50; ++i) {
            auto& item = world.Object("Item " + std::to_string(i), &contentObject).Add<engine::ui::UiRect>();
            item.anchorMin = item.anchorMax = {0.5f, 1};
            item.sizeDelta = {100, 20};
            // Item centres run from -10 for item 0 to -990 for item 49, which fills the content's
            // height of 1000 exactly.
            item.anchoredPosition = {0, -10.0f - 20.0f * static_cast<float>(i)};
            items.push_back(&item);
        }
        view->SetNormalizedPosition(engine::ui::Axis::Vertical, 1);
        world.Frames();
        // Outside a canvas nothing places the rects: place them once.
        for (engine::ui::UiRect* item : items) item->Place();
    }
    float Position() const { return view->NormalizedPosition(engine::ui::Axis::Vertical); }
};

TEST_F(GuiUtilsTest, VisibilityIsStrictForCentresAndInclusiveForEdges) {
    auto& probe = world.Object("Probe", &viewObject).Add<engine::ui::UiRect>();
    probe.sizeDelta = {100, 100};
    struct Case {
        Vector2 at;
        bool vertical, horizontal, full, visible;
    };
    // The probe is as large as the view, so an offset of 50 puts its centre on an edge. At {0, 49}
    // the centre is still inside, which is enough for partly visible, but the probe's top edge
    // lies at 99, beyond the view's 50, so it is not fully visible.
    const Case cases[] = {
        {{0, 0}, true, false, true, true},      // edges exactly on the view's edges
        {{0, 50}, true, false, false, false},   // centre exactly on the top edge
        {{0, 49}, true, false, false, true},
        {{0, 49}, true, false, true, false},
        {{0, -50}, true, false, false, false},  // centre on the bottom edge
        {{50, 0}, false, true, false, false},   // centre on the right edge
        {{-49, 0}, false, true, false, true},
        {{1, 0}, false, true, true, false},
        {{1, 0}, true, true, true, false},      // fully inside vertically, out on the right
        {{1, 0}, true, false, true, true},
        {{500, 500}, false, false, true, true},  // scrolls in neither direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y) + (c.full ? " full" : " partly"));
        probe.anchoredPosition = c.at;
        probe.Place();
        // Only the axes the view scrolls on are checked: moved 1 to the right, the probe stays
        // fully visible with vertical alone and stops being so once horizontal is set too.
        view->vertical = c.vertical;
        view->horizontal = c.horizontal;
        EXPECT_EQ(GUIUtils::IsElementVisible(*view, probe, c.full), c.visible);
    }
}

TEST_F(GuiUtilsTest, ANewSmoothScrollStopsTheOneInProgressAndEveryScrollCompletes) {
    auto first = std::make_shared<korv::TaskCompletionSource<bool>>();
    auto second = std::make_shared<korv::TaskCompletionSource<bool>>();
    GUIUtils::ScrollToSmooth(view, items[49], 0.5f, 2, first);
    world.Frames(5);
    EXPECT_LT(Position(), 1);
    EXPECT_FALSE(first->GetTask().IsCompleted());
    // The first item's centre lies beyond the top end: its target is clamped, so it completes.
    GUIUtils::ScrollToSmooth(view, items[0], 0.5f, 2, second);
    // The replaced scroll completes with false inside the call, before another frame runs, so a
    // caller awaiting it is not left hanging.
    EXPECT_TRUE(first->GetTask().IsCompleted());
    EXPECT_FALSE(first->GetTask().GetResult());
    world.Frames(60);
    ASSERT_TRUE(second->GetTask().IsCompleted());
    EXPECT_TRUE(second->GetTask().GetResult());
    EXPECT_FLOAT_EQ(Position(), 1);
    // The bottom end likewise.
    auto third = std::make_shared<korv::TaskCompletionSource<bool>>();
    // Centring item 49 would need an offset of 990 - 50 = 940, more than the 1000 - 100 = 900 the
    // content can move, so the scroll ends at position 0.
    GUIUtils::ScrollToSmooth(view, items[49], 0.5f, 4, third);
    world.Frames(60);
    ASSERT_TRUE(third->GetTask().IsCompleted());
    EXPECT_NEAR(Position(), 0, 1e-6);
    // Nothing to scroll to: completes with false at once.
    auto none = std::make_shared<korv::TaskCompletionSource<bool>>();
    GUIUtils::ScrollToSmooth(view, nullptr, 0.5f, 2, none);
    EXPECT_FALSE(none->GetTask().GetResult());
}

TEST_F(GuiUtilsTest, DelayedScrollWaitsForTheNextStep) {
    GUIUtils::ScrollToDelayed(view, items[25], 0.5f);
    EXPECT_FLOAT_EQ(Position(), 1);
    world.Frames(2);
    // The centre of item 25 is 10 + 20 * 25 = 510 below the top. Centring it in the view scrolls
    // 460 of the 900 available, so the position is 1 - 460 / 900, about 0.489, which is why the
    // tolerance is 0.02.
    EXPECT_NEAR(Position(), 0.5f, 0.02f);
}

TEST_F(GuiUtilsTest, DragsOnAnUncapturedAxisGoToTheParentsReceiver) {
    auto& parent = viewObject.Add<Probe>();
    // The card is under the content, which is under the view object, so the receiver has to be
    // found two levels up.
    engine::core::SceneObject& card = world.Object("Card", content != nullptr ? &content->Owner() : nullptr);
    engine::ui::PointerData data;
    data.pressPosition = {0, 0};
    data.dragObject = &card;
    // The larger distance from the press point decides the axis: 30 against 5 is a horizontal
    // drag, which the first flag captures, while 5 against 30 below is a vertical one, which the
    // second flag leaves to the parent.
    data.position = {30, 5};
    EXPECT_TRUE(GUIUtils::ShouldHandleDrag(data, true, false));
    data.position = {5, 30};
    EXPECT_FALSE(GUIUtils::ShouldHandleDrag(data, true, false));
    // The drag object is switched to the one holding the receiver, and that receiver is told once
    // that a drag begins.
    EXPECT_EQ(data.dragObject.Get(), &viewObject);
    EXPECT_EQ(parent.begun, 1);
    EXPECT_TRUE(GUIUtils::ShouldHandleDrag(data, false, true));
}

TEST_F(GuiUtilsTest, StoredListenersOfAMethodWithoutAnInvokableAreAddedAfterAnError) {
    engine::content::ContentTypes& types = world.host().Types();
    // Only Public gets an invokable; Probe has no method called Hidden at all.
    types.Invokable<Probe>("Public", &Probe::Public);
    auto& target = viewObject.Add<Probe>();
    engine::content::PersistentEvent evt;
    GUIUtils::AddSerializableEvent(types, evt, &target, "Public");
    GUIUtils::AddSerializableEvent(types, evt, &target, "Hidden");
    GUIUtils::AddSerializableEvent(types, evt, nullptr, "Public");
    // Three calls store two listeners: the null target adds nothing, while Hidden is logged as an
    // error and still stored after Public.
    EXPECT_EQ(evt.persistentCount(), 2u);
    EXPECT_EQ(evt.StoredCalls()[1].method, "Hidden");
    EXPECT_TRUE(world.engine.logger->Contains("Serializable callback Hidden is not public"));
    EXPECT_FALSE(world.engine.logger->Contains("Serializable callback Public is not public"));
}

TEST(GuiUtilsAlphaTest, SetAlphaKeepsTheColour) {
    engine::ui::UiGraphic* none = nullptr;
    // A null graphic is accepted and ignored.
    GUIUtils::SetAlpha(none, 0.5f);
    GuiWorld world;
    engine::core::SceneObject& object = world.Object("Graphic");
    object.Add<engine::ui::UiRect>();
    auto& graphic = object.Add<engine::ui::UiGraphic>();
    graphic.color = {0.2f, 0.4f, 0.6f, 1};
    GUIUtils::SetAlpha(&graphic, 0.5f);
    EXPECT_FLOAT_EQ(graphic.color.g, 0.4f);
    EXPECT_FLOAT_EQ(graphic.color.a, 0.5f);
}

}  // namespace
}  // namespace tamrows::client::testing
