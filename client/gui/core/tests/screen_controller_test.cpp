#include <gtest/gtest.h>

#include "client/gui/core/tests/support/screen_world.h"
#include "engine/host/input_script.h"
#include "engine/ui/canvas.h"
#include "engine/view/camera.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::client::testing {
namespace {

class ScreenControllerTest : public ::testing::Test {
protected:
    ScreenWorld world;
};

// Three pushes in one frame: one top-screen update at the frame's end, activating only the last
// and deactivating only the one on top before; the second layer gets its own camera.
TEST_F(ScreenControllerTest, ThreePushesInOneFrameGiveOneTopScreenUpdate) {
    auto& a = world.LoadedScreen<ScreenA>("A");
    (void)UIScreen<>::ShowRaw<ScreenA>();
    world.Frames();
    ASSERT_EQ(world.controller->currentTopScreen(), &a);
    auto& b = world.LoadedScreen<ScreenB>("B");
    auto& c = world.LoadedScreen<ScreenC>("C");
    (void)UIScreen<>::ShowRaw<ScreenB>();
    (void)UIScreen<>::ShowRaw<ScreenC>();
    auto& d = world.LoadedScreen<BoolScreen>("D");
    (void)UIScreen<>::ShowRaw<BoolScreen>();
    EXPECT_EQ(world.controller->currentTopScreen(), &a);
    EXPECT_TRUE(world.controller->topScreenUpdating());
    const int before = world.Count("Top screen is now ");
    world.Frames();
    EXPECT_EQ(world.Count("Top screen is now "), before + 1);
    EXPECT_TRUE(world.Logged("Top screen is now D"));
    EXPECT_FALSE(world.Logged("Top screen is now C"));
    EXPECT_EQ(world.controller->currentTopScreen(), &d);
    EXPECT_EQ(std::count(c.steps->begin(), c.steps->end(), "deactivate pop"), 0);
    EXPECT_EQ(std::count(a.steps->begin(), a.steps->end(), "deactivate pop"), 1);
    EXPECT_EQ(std::count(b.steps->begin(), b.steps->end(), "deactivate pop"), 0);

    // Layer 2 draws through "UI camera 1" at x 1000, depth 3, seeing only B's scene.
    ASSERT_EQ(world.controller->uiCameras.size(), 4u);
    engine::view::Camera& second = *world.controller->uiCameras[1];
    EXPECT_EQ(second.Owner().name, "UI camera 1");
    EXPECT_EQ(second.Owner().localPosition.x, 1000);
    EXPECT_EQ(second.depth, 3);
    EXPECT_EQ(second.scenes, (std::vector<engine::core::SceneHandle>{b.Owner().Scene()}));
    EXPECT_EQ(world.controller->uiCameras[2]->depth, 4);

    // A gap fails; an exception in Push is logged and the top screen still updates.
    EXPECT_THROW(world.controller->GetUICamera(5, a.Owner()), std::out_of_range);
    try {
        world.controller->GetUICamera(5, a.Owner());
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Indices must increase in order");
    }
    world.controller->stack.push_back({&a, 9, 99});  // a slot whose layer skips cameras
    world.controller->Push(b, nullptr);
    EXPECT_TRUE(world.Logged("Indices must increase in order"));
    EXPECT_TRUE(world.controller->topScreenUpdating());

    // RemoveFromStack of an unknown show id changes nothing.
    const auto stack = world.controller->DumpStack();
    world.controller->RemoveFromStack(12345);
    EXPECT_EQ(world.controller->DumpStack(), stack);
}

// Pushing the top screen again keeps its layer and camera and gives it a new show id.
TEST_F(ScreenControllerTest, RepushingTheTopScreenKeepsItsLayer) {
    auto& a = world.LoadedScreen<ScreenA>("A");
    (void)UIScreen<>::ShowRaw<ScreenA>();
    const auto first = world.controller->Peek();
    (void)UIScreen<>::ShowRaw<ScreenA>();
    const auto second = world.controller->Peek();
    EXPECT_EQ(world.controller->stack.size(), 1u);
    EXPECT_EQ(second.layer, first.layer);
    EXPECT_GT(second.showId, first.showId);
    EXPECT_EQ(a.showId, second.showId);
}

// The loading indicator: never for a load that ends within one second; until the last load ends
// for a longer one; UILoaded(true) hides it at once.
TEST_F(ScreenControllerTest, LoadingIndicatorShowsOnlyForSlowLoads) {
    auto& overlay = world.gui.Object("Loading");
    overlay.SetActive(false);
    world.controller->loadingOverlay = &overlay;
    struct Case {
        int loads;
        float seconds;
        bool force;
        bool shown;
    };
    for (const Case& c : {Case{1, 0.9f, false, false}, Case{2, 1.5f, false, true}, Case{2, 1.5f, true, true}}) {
        for (int i = 0; i < c.loads; ++i) ScreenController::StartLoadUI();
        world.Frames(1, c.seconds);
        world.Frames();
        EXPECT_EQ(overlay.ActiveSelf(), c.shown) << c.seconds;
        if (c.force) {
            ScreenController::UILoaded(true);
        } else {
            for (int i = 0; i < c.loads; ++i) {
                EXPECT_EQ(overlay.ActiveSelf(), c.shown);
                ScreenController::UILoaded(false);
            }
        }
        EXPECT_FALSE(overlay.ActiveSelf());
        EXPECT_EQ(world.controller->uiLoadingCount(), 0);
        world.Frames(1, 2);
        EXPECT_FALSE(overlay.ActiveSelf());
    }
}

class TutorialFilter final : public IEventSystemFilter {
public:
    bool Filter(engine::core::SceneObject*, InputEvent) override { return true; }
    void AnyTap() override {}
};

// Locks: a tutorial's filter stays in place; the controller's own filter goes with the last lock.
TEST_F(ScreenControllerTest, LocksAndTheInputFilter) {
    int checks = 0;
    const auto queueCheck = ScreenController::checkShowScreens;
    ScreenController::checkShowScreens = [&] { ++checks; };
    TutorialFilter tutorial;
    world.controller->InputFilterSlot().SetFilter(&tutorial);
    auto lock = ScreenController::LockScreen();
    EXPECT_EQ(world.controller->InputFilterSlot().filter(), &tutorial);
    EXPECT_TRUE(world.controller->locked());
    lock->Dispose();
    EXPECT_EQ(world.controller->InputFilterSlot().filter(), &tutorial);
    EXPECT_EQ(checks, 0);

    world.controller->InputFilterSlot().SetFilter(nullptr);
    auto first = ScreenController::LockScreen();
    auto second = ScreenController::LockScreen();
    EXPECT_EQ(world.controller->InputFilterSlot().filter(), world.controller);
    EXPECT_FALSE(world.controller->Filter(nullptr, InputEvent::Click));
    first->Dispose();
    first->Dispose();  // released once
    EXPECT_EQ(world.controller->InputFilterSlot().filter(), world.controller);
    second->Dispose();
    EXPECT_EQ(world.controller->InputFilterSlot().filter(), nullptr);
    EXPECT_EQ(checks, 1);
    ScreenController::checkShowScreens = queueCheck;
}

// The back key reaches the top screen only when no tutorial runs and nothing is locked.
TEST_F(ScreenControllerTest, BackKeyClosesTheTopScreenUnlessLockedOrInATutorial) {
    auto& a = world.LoadedScreen<ScreenA>("A");
    (void)UIScreen<>::ShowRaw<ScreenA>();
    world.Frames();
    engine::host::testing::InputScript input(world.gui.host());
    bool tutorial = true;
    GuiServices::Current().tutorialRunning = [&] { return tutorial; };
    using engine::platform::Key;
    input.Key(Key::Escape, true).Then().Key(Key::Escape, false).Then().Key(Key::Escape, true).Then().Key(Key::Escape, false);
    world.Frames(2);
    EXPECT_EQ(a.state(), UIScreen<>::State::Normal);  // during a tutorial
    auto lock = ScreenController::LockScreen();
    tutorial = false;
    world.Frames(2);
    EXPECT_EQ(a.state(), UIScreen<>::State::Normal);  // while locked
    lock->Dispose();
    input.Then().Key(Key::Escape, true);
    world.Frames();
    EXPECT_EQ(a.state(), UIScreen<>::State::None);
}

// The critical popup offers "Send logs" only with a report callback, which gets "Critical popup"
// when there is no header.
TEST_F(ScreenControllerTest, CriticalPopupReportsThroughTheCallback) {
    std::vector<NativeDialog> shown;
    std::int32_t answer = 1;
    GuiServices::Current().showDialog = [&](const NativeDialog& d) {
        shown.push_back(d);
        return korv::Task<std::int32_t>::FromResult(answer);
    };
    using korv::localization::LString;
    ASSERT_TRUE(ScreenController::ShowCriticalPopup(nullptr, LString::FromText("Broken"), LString::FromText("OK")).IsCompleted());
    EXPECT_EQ(shown.back().secondButton, "");
    std::vector<std::string> reports;
    GuiServices::Current().reportBugCallback = [&](const std::string& header) { reports.push_back(header); };
    (void)ScreenController::ShowCriticalPopup(nullptr, LString::FromText("Broken"), LString::FromText("OK"));
    EXPECT_EQ(shown.back().secondButton, "Send logs");
    EXPECT_EQ(shown.back().message, "Broken");
    (void)ScreenController::ShowCriticalPopup(LString::FromText("Oops"), nullptr, nullptr);
    answer = 0;
    (void)ScreenController::ShowCriticalPopup(LString::FromText("Fine"), nullptr, nullptr);
    EXPECT_EQ(reports, (std::vector<std::string>{"Critical popup", "Oops"}));
}

// Before any locale is loaded a keyed text has no translation: the dialog shows the key's own
// English text, else the key, never a blank or "???" line; a plain text and a translation show as
// they are.
TEST_F(ScreenControllerTest, CriticalPopupShowsKeysTheirOwnTextBeforeAnyLocale) {
    std::vector<NativeDialog> shown;
    GuiServices::Current().showDialog = [&](const NativeDialog& d) {
        shown.push_back(d);
        return korv::Task<std::int32_t>::FromResult(0);
    };
    using korv::localization::Lkey;
    using korv::localization::LString;
    using korv::localization::LStringPtr;
    struct Case {
        std::string name;
        LStringPtr text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"a key not yet named", std::make_shared<Lkey<>>("Something went wrong"), "Something went wrong"},
        {"a named key without translation",
         std::make_shared<Lkey<>>(Lkey<>(std::string("Errors.Oops"), "Please reload the game")), "Please reload the game"},
        {"a named key without its own text", std::make_shared<Lkey<>>(Lkey<>(std::string("Errors.Bare"), "")), "Errors.Bare"},
        {"a plain text", LString::FromText("Broken"), "Broken"},
        {"none", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)ScreenController::ShowCriticalPopup(c.text, c.text, c.text);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().title, c.shown);
        EXPECT_EQ(shown.back().message, c.shown);
        EXPECT_EQ(shown.back().firstButton, c.shown);
    }
}

// The screen centre follows the display the cameras draw at, after the platform reports a new size.
TEST_F(ScreenControllerTest, ScreenCenterPositionIsHalfTheDisplay) {
    EXPECT_EQ(ScreenController::ScreenCenterPosition(), (engine::math::Vector2{960, 540}));
    engine::platform::DisplayFacts facts;
    facts.width = 801;
    facts.height = 600;
    world.gui.host().Platform().SetDisplay(facts);
    world.Frames();
    EXPECT_EQ(ScreenController::ScreenCenterPosition(), (engine::math::Vector2{400.5f, 300}));
}


// A main screen for the world UI's placement.
class HudScreen : public StepScreen, public IMainScreen {
public:
    engine::core::SceneObject* bannerContainer() override { return nullptr; }
};

// The world UI draws by the main screen's camera, below that screen, so every screen pushed over
// the main one covers it; without a main screen it follows the lowest screen. An authored canvas
// is left as it is.
TEST_F(ScreenControllerTest, TheWorldUiDrawsByTheMainScreensCameraBelowIt) {
    engine::core::SceneObject& worldUi = world.gui.Object("World UI canvas");
    world.controller->worldUiCanvas = &worldUi;
    auto& loading = world.LoadedScreen<ScreenA>("Loading");
    auto& hud = world.LoadedScreen<HudScreen>("HUD");
    auto& popup = world.LoadedScreen<BoolScreen>("Popup");
    (void)UIScreen<>::ShowRaw<ScreenA>();
    const engine::ui::Canvas* canvas = worldUi.Get<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->mode, engine::ui::CanvasMode::Camera);
    EXPECT_LT(canvas->sortingOrder, 0) << "below the screens of its camera";
    EXPECT_EQ(canvas->camera.Get(), world.controller->uiCameras[0].Get()) << "the lowest screen's without a main screen";
    (void)UIScreen<>::ShowRaw<HudScreen>();
    (void)UIScreen<>::ShowRaw<BoolScreen>();
    world.Frames();
    EXPECT_EQ(canvas->camera.Get(), world.controller->uiCameras[1].Get()) << "the main screen's";
    EXPECT_LT(canvas->camera->depth, world.controller->uiCameras[2]->depth) << "the popup draws after it";
    loading.Close();
    world.Frames(30);
    EXPECT_EQ(canvas->camera.Get(), world.controller->uiCameras[1].Get()) << "still the main screen's";
    (void)hud;
    (void)popup;
}

TEST_F(ScreenControllerTest, AnAuthoredWorldUiCanvasIsLeftAsAuthored) {
    engine::core::SceneObject& authored = world.gui.Object("Authored world UI");
    authored.Add<engine::ui::Canvas>().sortingOrder = 7;
    world.controller->worldUiCanvas = &authored;
    (void)world.LoadedScreen<ScreenA>("A");
    (void)UIScreen<>::ShowRaw<ScreenA>();
    EXPECT_EQ(authored.Get<engine::ui::Canvas>()->mode, engine::ui::CanvasMode::Overlay);
    EXPECT_EQ(authored.Get<engine::ui::Canvas>()->sortingOrder, 7);
    EXPECT_EQ(authored.Get<engine::ui::Canvas>()->camera.Get(), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
