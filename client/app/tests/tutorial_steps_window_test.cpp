#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "client/app/client_app.h"
#include "client/app/tests/support/tutorial_window_run.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_arrow.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "engine/host/host.h"
#include "engine/render/texture.h"
#include "engine/view/camera.h"
#include "engine/window/window_platform.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;

// The home scene's bush, or null.
EntityController* HomeBush() {
    WorldController* world = WorldController::Instance();
    GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
    if (scene == nullptr) return nullptr;
    for (EntityController* entity : scene->Owner().FindAllInChildren<EntityController>(false)) {
        if (entity->Owner().name == "Bush 1") return entity;
    }
    return nullptr;
}

// What the last frame shows of the forced click, read before the run ends it.
struct Shown {
    bool arrowShown = false, blinking = false;
    engine::math::Vector2 arrowAt{}, bushOnScreen{};
};

TEST(TutorialStepsWindowTest, AForcedClickOnTheHomeBushBringsItIntoViewBlinkingWithTheArrowOverIt) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    std::string pattern = (fs::temp_directory_path() / "tutorial-steps-window-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path shot = folder / "bush.png";
    // The run quits once the step has been shown for two seconds' frames.
    const ClientOptions options = testing::SmallWindowRun(folder, shot, 4000);

    Shown shown;
    // Once the bush is there: the forced click on it; two seconds of frames later, read what the
    // frame showed and end the tutorial there.
    const testing::TutorialWindowRun ran = testing::RunTutorialInWindow(
        options,
        [](MainScreen&) -> std::optional<DelayedTask> {
            EntityController* bush = HomeBush();
            if (bush == nullptr) return std::nullopt;
            return TutorialSteps::ForceClickEntity(bush);
        },
        120,
        [&shown] {
            TutorialSystem* layer = TutorialSystem::Instance();
            EntityController* bush = HomeBush();
            if (layer == nullptr || bush == nullptr) return;
            const TutorialArrow* arrow = layer->arrowBlueprint.Get();
            shown.arrowShown = arrow != nullptr && arrow->Owner().ActiveInHierarchy() && layer->arrowTarget() == &bush->Owner();
            if (arrow != nullptr) shown.arrowAt = {arrow->Owner().Position().x, arrow->Owner().Position().y};
            const std::shared_ptr<GameFeelParameters> feel = GameFeelParameters::Instance();
            shown.blinking = feel != nullptr && bush->rendererGroup() != nullptr && bush->rendererGroup()->currentEffect() == &feel->blinking;
            engine::view::Camera* camera = nullptr;
            const engine::math::Box bounds = TutorialArrow::GetObjectBounds(bush->Owner(), camera);
            const engine::math::Vector3 centre = camera != nullptr ? camera->WorldToScreen(bounds.centre) : bounds.centre;
            shown.bushOnScreen = {centre.x, centre.y};
            layer->Skip();
        });
    const ClientRunResult& result = ran.result;
    const std::optional<korv::Task<TutorialSystem::Result>>& run = ran.run;
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    ASSERT_TRUE(run.has_value()) << "the home scene's bush never came";
    EXPECT_TRUE(shown.arrowShown) << "the arrow points at the bush";
    EXPECT_TRUE(shown.blinking) << "the bush blinks under the step";
    // The camera moved to the bush as far as the scene's bounds let it (the bush stands by the
    // home's west shore, so the clamp keeps it left of the middle): it is in view, the arrow
    // above it.
    EXPECT_GT(shown.bushOnScreen.x, 0);
    EXPECT_LT(shown.bushOnScreen.x, 640);
    EXPECT_GT(shown.bushOnScreen.y, 0);
    EXPECT_LT(shown.bushOnScreen.y, 360);
    EXPECT_NEAR(shown.arrowAt.x, shown.bushOnScreen.x, 40);
    EXPECT_GT(shown.arrowAt.y, shown.bushOnScreen.y);
    std::ifstream in(shot, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto picture = engine::render::Texture::DecodePng(bytes);
    EXPECT_EQ(picture.width, 640);
    // TAMROWS_TUTORIAL_SCREENSHOT names a file to keep the picture in, for a look at it.
    if (const char* keep = std::getenv("TAMROWS_TUTORIAL_SCREENSHOT")) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tamrows::client
