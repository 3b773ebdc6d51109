#include "client/gui/components/pointer_components.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/gui/core/gui_services.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "engine/host/input_script.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using engine::host::testing::InputScript;
using engine::math::Vector2;

const Vector2 kMiddle{960, 540};

class CountingLongTap : public LongTapHandler {
public:
    int longTaps = 0, shortTaps = 0;

protected:
    void HandleLongTap() override { ++longTaps; }
    void HandleShortTap() override { ++shortTaps; }
};

// A GUI world with an overlay canvas, the game's input module and one 100 × 100 graphic "Item"
// in the middle of the screen.
class PointerComponentsTest : public ::testing::Test {
protected:
    GuiWorld world;
    engine::host::Host& host = world.host();
    SceneObject& canvas = world.Object("Canvas");
    SceneObject* item = nullptr;
    engine::ui::UiGraphic* graphic = nullptr;

    void SetUp() override {
        canvas.Add<engine::ui::UiRect>();
        canvas.Add<engine::ui::Canvas>();
        canvas.Add<engine::ui::GraphicHitTester>();
        item = &world.Object("Item", &canvas);
        item->Add<engine::ui::UiRect>().sizeDelta = {100, 100};
        graphic = &item->Add<engine::ui::UiGraphic>();
        SceneObject& events = world.Object("Events");
        events.Add<engine::ui::PointerEvents>();
        events.Add<InputModuleWithTutorial>();
        world.Frames();
    }
    void TearDown() override { GuiServices::Current().playUiClip = [](const std::string&) {}; }
    void Run(InputScript& script) {
        script.Run();
        world.Frames();
    }
};

TEST_F(PointerComponentsTest, TouchReactionButtonReturnsToWhiteAfterLosingInteractableWhilePressed) {
    auto& button = item->Add<TouchReactionButton>();
    graphic->color = {1, 1, 1, 0.5f};
    InputScript press(host);
    press.Press(kMiddle).Then(12);
    Run(press);
    EXPECT_FLOAT_EQ(graphic->color.r, 0.8f);
    EXPECT_FLOAT_EQ(graphic->color.b, 0.8f);
    EXPECT_FLOAT_EQ(graphic->color.a, 0.5f);  // colour channels only
    button.SetInteractable(false);
    InputScript release(host);
    release.Release(kMiddle).Then(12);
    Run(release);
    EXPECT_FLOAT_EQ(graphic->color.r, 1.0f);
    EXPECT_FLOAT_EQ(graphic->color.g, 1.0f);
    EXPECT_FLOAT_EQ(graphic->color.a, 0.5f);
    // Not interactable: a press no longer darkens it.
    InputScript again(host);
    again.Press(kMiddle).Then(12);
    Run(again);
    EXPECT_FLOAT_EQ(graphic->color.r, 1.0f);
}

TEST_F(PointerComponentsTest, TabSelectsOnlyWhileInteractable) {
    auto& tab = item->Add<Tab>();
    SceneObject& body = world.Object("Body", &canvas);
    tab.tabBody = &body;
    tab.selectAudio = "tab";
    std::vector<std::string> played;
    GuiServices::Current().playUiClip = [&](const std::string& clip) { played.push_back(clip); };
    int raised = 0;
    auto subscription = tab.selectCode.Subscribe([&](Tab* t) {
        ++raised;
        t->SetSelected(true);
    });
    tab.SetSelected(false);
    tab.interactable = false;
    InputScript blocked(host);
    blocked.TapOn("Canvas/Item");
    Run(blocked);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(tab.selected());
    EXPECT_FALSE(body.ActiveSelf());
    tab.interactable = true;
    InputScript tap(host);
    tap.TapOn("Canvas/Item");
    Run(tap);
    EXPECT_EQ(played, std::vector<std::string>{"tab"});
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(tab.selected());
    EXPECT_TRUE(body.ActiveSelf());
}

TEST_F(PointerComponentsTest, CheckButtonRaisesOnlyForClicks) {
    SceneObject& mark = world.Object("Mark", &canvas);
    auto& check = item->Add<CheckButton>();
    check.check = &mark;
    check.SetValue(false);
    std::vector<bool> raised;
    auto subscription = check.manualValueChanged.Subscribe([&](bool v) { raised.push_back(v); });
    check.SetValue(true);
    EXPECT_TRUE(mark.ActiveSelf());
    check.interactable = false;  // clicks toggle regardless
    for (int i = 0; i < 2; ++i) {
        InputScript tap(host);
        tap.TapOn("Canvas/Item");
        Run(tap);
    }
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
    EXPECT_TRUE(check.value());
    EXPECT_TRUE(mark.ActiveSelf());
}

TEST_F(PointerComponentsTest, LongTapHandlerTellsLongFromShortTaps) {
    const struct {
        int holdFrames;
        bool drag;
        int longTaps, shortTaps;
    } cases[] = {{36, false, 1, 0}, {12, false, 0, 1}, {12, true, 0, 1}};
    for (const auto& c : cases) {
        auto& handler = item->Add<CountingLongTap>();
        InputScript script(host);
        script.Press(kMiddle).Then();
        if (c.drag) script.Move(kMiddle + Vector2{40, 0}).Then();
        script.Then(c.holdFrames).Release(kMiddle).Then();
        Run(script);
        EXPECT_EQ(handler.longTaps, c.longTaps) << c.holdFrames << " " << c.drag;
        EXPECT_EQ(handler.shortTaps, c.shortTaps) << c.holdFrames << " " << c.drag;
        handler.SetEnabled(false);
        world.Frames();
    }
}

TEST_F(PointerComponentsTest, DropTargetPassesItsClickToTheHandlerAbove) {
    SceneObject& target = world.Object("Target", item);
    target.Add<engine::ui::UiRect>().sizeDelta = {50, 50};
    auto& drop = target.Add<DropTarget>();
    auto& above = item->Add<ClickHandler>();
    int clicks = 0;
    auto subscription = above.callback.AddListener([&] { ++clicks; });
    InputScript tap(host);
    tap.TapOn("Canvas/Item/Target");
    Run(tap);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ClickHandler::currentTarget.Get(), item);
    (void)drop;
}

TEST_F(PointerComponentsTest, VisibilityTriggerWithoutAScrollViewWarns) {
    SceneObject& lone = world.Object("Lone", &canvas);
    lone.Add<engine::ui::UiRect>();
    lone.Add<VisibilityTrigger>();
    EXPECT_TRUE(world.engine.logger->Contains("Visibility trigger can't find scroll rect"));
}

}  // namespace
}  // namespace tamrows::client::testing
