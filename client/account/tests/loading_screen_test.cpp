#include "client/account/loading_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "client/gui/core/gui_services.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "engine/render/texture.h"
#include "engine/host/input_script.h"

namespace tamrows::client::testing {
namespace {

// A progress source the test moves by hand.
class HandSource final : public ILoadingProgressSource {
public:
    float value = 0;
    bool done = false;
    float progress() const override { return value; }
    bool finished() const override { return done; }
};

class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = &world.LoadedScreen<LoadingScreen>("LoadingScreen");
        engine::core::SceneObject& fill = world.gui.host().Table().Create("Fill", &screen->Owner());
        screen->loadingBar = &fill.Add<engine::ui::UiRect>();
    }
    float Alpha() const { return screen->rootGroup.Get()->alpha; }
    float Bar() const { return screen->loadingBar.Get()->anchorMax.x; }
    void PressEscape() {
        engine::host::testing::InputScript script(world.gui.host());
        script.Key(engine::platform::Key::Escape, true).Then().Key(engine::platform::Key::Escape, false).Then();
        script.Run();
    }

    ScreenWorld world;
    LoadingScreen* screen = nullptr;
};

TEST_F(LoadingScreenTest, TheBarEasesTowardsTheSourceNeverBackAndTheScreenClosesWhenItFinishes) {
    auto source = std::make_shared<HandSource>();
    source->value = 0.5f;
    (void)LoadingScreen::Show(source, "", false);
    EXPECT_TRUE(world.Logged("LoadingScreen Show"));
    world.Frames(60);
    ASSERT_EQ(LoadingScreen::Open(), screen);
    // One second of frames of 1/60 s closes (1 - (59/60)^60) of the gap.
    const float eased = screen->prevProgress;
    EXPECT_NEAR(eased, 0.5f * (1 - std::pow(59.0f / 60, 59.0f)), 0.02f);
    EXPECT_FLOAT_EQ(Bar(), eased);
    EXPECT_FLOAT_EQ(screen->loadingBar.Get()->anchorMax.y, 1);
    source->value = 0.1f;
    world.Frames(30);
    EXPECT_FLOAT_EQ(screen->prevProgress, eased) << "the shown progress never goes down";

    source->done = true;
    world.Frames(1);
    EXPECT_EQ(LoadingScreen::Open(), nullptr) << "a finished source closes the screen";
    EXPECT_EQ(screen->source, nullptr);
    EXPECT_FALSE(screen->firstOpen);
    world.Frames(30);
    EXPECT_FALSE(screen->visible()) << "the screen is hidden once its fade-out has run";
}

TEST_F(LoadingScreenTest, WithoutASourceTheBarRunsTowardsFullAndTheScreenStaysOpen) {
    (void)LoadingScreen::Show(nullptr, "", false);
    world.Frames(600);
    EXPECT_EQ(LoadingScreen::Open(), screen);
    EXPECT_GT(screen->prevProgress, 0.99f);
    EXPECT_LE(screen->prevProgress, 1.0f);
    LoadingScreen::CloseNow();
    EXPECT_EQ(LoadingScreen::Open(), nullptr);
    world.Frames(40, 0.1f);  // the fades still running end before the screens go
}

// A second Show while open returns the open screen: it keeps its source and picture, and takes
// the new source only when it had none.
TEST_F(LoadingScreenTest, ASecondShowReusesTheOpenScreen) {
    auto first = std::make_shared<HandSource>();
    auto second = std::make_shared<HandSource>();
    (void)LoadingScreen::Show(nullptr, "Dawn", false);
    world.Frames(2);
    const GUIPromise<LoadingScreen> again = LoadingScreen::Show(first, "Dusk", false);
    EXPECT_EQ(again.result.Get(), screen);
    EXPECT_EQ(screen->source, first);
    EXPECT_EQ(screen->picture, "Dawn");
    (void)LoadingScreen::Show(second, "", false);
    EXPECT_EQ(screen->source, first);
    EXPECT_EQ(world.Count("LoadingScreen Show"), 3);
}

// The very first appearance is instant; a later one fades in over the fade's seconds; closing
// fades out.
TEST_F(LoadingScreenTest, OnlyTheFirstOpenIsInstant) {
    auto source = std::make_shared<HandSource>();
    (void)LoadingScreen::Show(source, "", false);
    world.Frames(2);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    source->done = true;
    world.Frames(6);
    EXPECT_LT(Alpha(), 1) << "the close fades out";
    EXPECT_GT(Alpha(), 0);
    world.Frames(30);

    (void)LoadingScreen::Show(std::make_shared<HandSource>(), "", false);
    world.Frames(3);
    EXPECT_LT(Alpha(), 0.5f) << "a later open fades in";
    world.Frames(30);
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

// A scene move names the global content's picture: the screen shows that texture over its
// background; a name the GUI knows no texture of (the start's built-in pictures) or no name hides
// the picture, also when the screen opens again after a move.
TEST_F(LoadingScreenTest, ThePictureShowsTheGlobalTextureItNamesAndHidesOtherwise) {
    engine::core::SceneObject& pictureObject = world.gui.host().Table().Create("Picture", &screen->Owner());
    screen->pictureImage = &pictureObject.Add<engine::ui::TextureImage>();
    pictureObject.SetActive(false);
    const engine::render::Texture move("move picture", 4, 2);
    GuiServices::Current().globalTexture = [&move](const std::string& name) -> const engine::render::Texture* {
        return name == "sceneChangeLoadingScreen" ? &move : nullptr;
    };
    struct Case {
        const char* picture;
        const engine::render::Texture* shown;
    };
    const Case cases[] = {{"sceneChangeLoadingScreen", &move}, {"LoadingScreens/Default", nullptr}, {"", nullptr},
                          {"sceneChangeLoadingScreen", &move}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        auto source = std::make_shared<HandSource>();
        (void)LoadingScreen::Show(source, c.picture, false);
        world.Frames(2);
        ASSERT_EQ(LoadingScreen::Open(), screen);
        EXPECT_EQ(pictureObject.ActiveSelf(), c.shown != nullptr);
        EXPECT_EQ(screen->pictureImage.Get()->texture, c.shown);
        source->done = true;
        // A later open fades in and then out: a second covers both fades.
        world.Frames(60);
        ASSERT_EQ(LoadingScreen::Open(), nullptr);
    }
    GuiServices::Reset();
}

// The back key closes an ordinary top screen, but does nothing while the loading screen is open.
TEST_F(LoadingScreenTest, TheBackKeyDoesNothingWhileOpen) {
    auto& other = world.LoadedScreen<ScreenA>("A");
    (void)UIScreen<>::ShowRaw<ScreenA>();
    world.Frames(2);
    ASSERT_EQ(world.controller->currentTopScreen(), &other);
    PressEscape();
    world.Frames(2);
    EXPECT_EQ(std::count(other.steps->begin(), other.steps->end(), "close"), 1) << "the key reaches the top screen";

    (void)LoadingScreen::Show(nullptr, "", false);
    world.Frames(2);
    ASSERT_EQ(world.controller->currentTopScreen(), screen);
    PressEscape();
    world.Frames(2);
    EXPECT_EQ(LoadingScreen::Open(), screen);
    EXPECT_EQ(world.controller->currentTopScreen(), screen);
}

}  // namespace
}  // namespace tamrows::client::testing
