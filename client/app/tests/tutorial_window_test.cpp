#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdlib.h>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "client/app/client_app.h"
#include "client/app/tests/support/tutorial_window_run.h"
#include "client/features/tutorials/tutorial_arrow.h"
#include "client/features/tutorials/tutorial_highlight.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/main_screen.h"
#include "engine/host/host.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_rect.h"
#include "engine/window/window_platform.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;

// A run folder of its own for each test.
class TutorialWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tutorial-window-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

// The sample's scenario stand-in: one step over the HUD's shop button, with the spotlight, the
// arrow and a speech box at anchor 5 (middle right), letting only a click on the button through.
DelayedTask ShopStep(std::shared_ptr<TutorialSystemStep>& out, engine::core::SceneObject* shop) {
    auto step = TutorialSystemStep::Start(true);
    TutorialArrow* arrow = nullptr;
    step->AddArrow(shop, arrow, 0).SetFocusObject(shop, std::nullopt, engine::math::Vector2{1.3f, 1.3f});
    TutorialStepExtensions::AllowUIObject(*step, shop, InputEvent::Click);
    TutorialSystem::Instance()->CreateText(nullptr, "Tap the shop to buy your first building.", 5, true);
    out = step;
    co_await *step;
}

// What the last frame shows of the tutorial, read before the run ends it.
struct Shown {
    bool layerActive = false, arrowShown = false, rightBox = false, leftBox = true;
    engine::math::Vector2 arrowAt{}, shopCentre{};
    engine::math::Rect focus{};
};

TEST_F(TutorialWindowTest, AStepAtTheShopButtonShowsTheArrowTheLitHoleAndTheRightHandBox) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const fs::path shot = folder / "tutorial.png";
    // The run quits once the tutorial has been shown for a second's frames.
    const ClientOptions options = testing::SmallWindowRun(folder, shot, 3000);

    std::shared_ptr<TutorialSystemStep> step;
    Shown shown;
    // After the tutorial's second of frames: read what it showed and end it there.
    const testing::TutorialWindowRun ran = testing::RunTutorialInWindow(
        options, [&step](MainScreen& main) { return std::optional<DelayedTask>(ShopStep(step, main.shopButton.Get())); }, 60,
        [&step, &shown] {
            TutorialSystem* layer = TutorialSystem::Instance();
            auto* main = ScreenController::Current<MainScreen>();
            if (layer != nullptr && main != nullptr) {
                shown.layerActive = layer->Owner().ActiveInHierarchy();
                const TutorialArrow* arrow = layer->arrowBlueprint.Get();
                shown.arrowShown = arrow != nullptr && arrow->image.Get() != nullptr && arrow->image->enabled();
                if (arrow != nullptr) shown.arrowAt = {arrow->Owner().Position().x, arrow->Owner().Position().y};
                shown.rightBox = layer->textBlueprintRight->Owner().ActiveInHierarchy();
                shown.leftBox = layer->textBlueprint->Owner().ActiveInHierarchy();
                shown.focus = layer->highlightBlueprint->focusPosition;
                engine::view::Camera* camera = nullptr;
                const engine::math::Box bounds = TutorialArrow::GetObjectBounds(*main->shopButton.Get(), camera);
                const engine::math::Vector3 centre = camera != nullptr ? camera->WorldToScreen(bounds.centre) : bounds.centre;
                shown.shopCentre = {centre.x, centre.y};
            }
            if (step != nullptr) {
                TutorialStepExtensions::SkipTutorial(*step);
                step->Update();
            }
        });
    const ClientRunResult& result = ran.result;
    const std::optional<korv::Task<TutorialSystem::Result>>& run = ran.run;
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    ASSERT_TRUE(run.has_value()) << "the main screen never came";
    ASSERT_TRUE(run->IsCompleted()) << "ended with the last frame";
    EXPECT_EQ(run->GetResult(), TutorialSystem::Result::Skipped);
    EXPECT_TRUE(shown.layerActive);
    EXPECT_TRUE(shown.arrowShown);
    EXPECT_TRUE(shown.rightBox) << "anchor 5 uses the right-hand box";
    EXPECT_FALSE(shown.leftBox);
    // The arrow bobs above the button's centre; the lit hole is centred on it.
    EXPECT_NEAR(shown.arrowAt.x, shown.shopCentre.x, 1);
    EXPECT_GT(shown.arrowAt.y, shown.shopCentre.y);
    EXPECT_NEAR(shown.focus.x + shown.focus.width / 2, shown.shopCentre.x, 1);
    EXPECT_NEAR(shown.focus.y + shown.focus.height / 2, shown.shopCentre.y, 1);
    EXPECT_GT(shown.focus.width, 0);
    std::ifstream in(shot, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto picture = engine::render::Texture::DecodePng(bytes);
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 360);
    // TAMROWS_TUTORIAL_SCREENSHOT names a file to keep the picture in, for a look at it.
    if (const char* keep = std::getenv("TAMROWS_TUTORIAL_SCREENSHOT")) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace tamrows::client
