// The walk to the order board from away, in the client's window over the packed sample: the player
// is at the lagoon when the walk starts; it points at the main screen's map button, then at the
// map's home button, waits for the home to load and points at the home's order board. The test
// taps each button the arrow forces, as the player would, through the GUI's own pointer handling.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/app/client_app.h"
#include "client/app/tests/support/client_program_test.h"
#include "client/app/tests/support/start_screens.h"
#include "client/features/expeditions/hints/scripted_tutorials.h"
#include "client/features/tutorials/tutorial_arrow.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/map_screen.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/player_control.h"
#include "client/world/world_controller.h"
#include "client/world_objects/home/orderboard_entity_behaviour.h"
#include "engine/host/host.h"
#include "engine/input/input_state.h"
#include "engine/platform/raw_input.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"
#include "engine/window/window_platform.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/scene_nodes.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;

// The sample lagoon trip's access to the lagoon.
std::shared_ptr<configs::ENodeSceneAccess> LagoonAccess() {
    const auto trip = configs::GameData::Get<configs::ExpeditionData>(static_cast<korv::ItemId>(12296));
    for (const auto& node : trip->elements) {
        if (node != nullptr && node->assetName == "LagoonAccess") return std::dynamic_pointer_cast<configs::ENodeSceneAccess>(node);
    }
    return nullptr;
}

// A finger's tap on the centre of a GUI object: a press and a release handed to the current event
// system as one frame's input each, so the GUI's input module (with the tutorial's filter) takes
// them as it takes the window's.
void TapGui(engine::core::SceneObject& target) {
    engine::ui::PointerEvents* events = engine::ui::PointerEvents::Current();
    const engine::ui::UiRect* rect = target.Get<engine::ui::UiRect>();
    if (events == nullptr || rect == nullptr) return;
    const auto corners = rect->CornersInWorld();
    engine::math::Vector3 at = (corners[0] + corners[2]) * 0.5f;
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Find(target);
    if (const engine::view::Camera* camera = canvas != nullptr ? canvas->ShownBy() : nullptr) at = camera->WorldToScreen(at);
    engine::platform::RawInput touch;
    touch.x = at.x;
    touch.y = at.y;
    engine::input::InputState input;
    for (const auto kind : {engine::platform::RawInput::Kind::TouchBegin, engine::platform::RawInput::Kind::TouchEnd}) {
        touch.kind = kind;
        (void)input.Rebuild({&touch, 1});
        events->Run(input, events->Time(), true);
    }
}

// What the run saw of the walk.
struct Walk {
    bool atLagoon = false;       // the move to the lagoon arrived, and the walk started there
    bool mapButtonPointed = false;
    bool homeButtonPointed = false;
    bool boardPointed = false;   // the arrow at the home's order board, back home
    bool arrowShown = false;     // and drawn, a second later
};

class OrderboardWalkWindowTest : public testing::ClientProgramTest {
protected:
    OrderboardWalkWindowTest() : ClientProgramTest("orderboard-walk-window") {}
};

TEST_F(OrderboardWalkWindowTest, FromTheLagoonTheWalkGoesHomeThroughTheMapAndPointsAtTheBoard) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const fs::path shot = folder / "orderboard_walk.png";
    ClientOptions options = WindowRun(shot);
    // A cap only: the run quits a second of frames after the arrow is at the board.
    options.frames = 4000;
    options.framesGiven = true;

    Walk walk;
    std::uint64_t frame = 0, mainFreeAt = 0, boardPointedAt = 0;
    bool conversionClosed = false;
    std::optional<korv::Task<bool>> move;
    std::optional<korv::Task<TutorialSystem::Result>> run;
    const auto board = []() -> engine::core::SceneObject* {
        WorldController* world = WorldController::Instance();
        GameScene* scene = world != nullptr && world->atHome() ? world->currentScene() : nullptr;
        auto* behaviour = scene != nullptr ? scene->FindEntity<OrderboardEntityBehaviour>() : nullptr;
        EntityController* entity = behaviour != nullptr ? behaviour->controller() : nullptr;
        return entity != nullptr ? &entity->Owner() : nullptr;
    };
    const ClientRunResult result = ClientApp::Run(options, [&](engine::host::Host& host) {
        testing::HoldResearchTour(host);
        host.Attach(engine::loop::Phase::Clocks, [&] { ++frame; });
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            testing::CloseStartPopup();
            // The bush's pointing at the start is skipped as a player would; the walk is not.
            if (!run) testing::SkipStartTutorial();
            if (testing::CloseConversionScreen()) conversionClosed = true;
            if (boardPointedAt != 0) return;
            WorldController* world = WorldController::Instance();
            auto* main = ScreenController::Current<MainScreen>();
            const bool mainFree = main != nullptr && main->state() == UIScreen<>::State::Normal;
            if (!move) {
                if (!mainFree || world == nullptr) return;
                if (mainFreeAt == 0) mainFreeAt = frame;
                // The short trip's conversion screen comes some 700 to 900 frames in.
                if (!conversionClosed && frame < mainFreeAt + 1200) return;
                move = PlayerControl::MoveToScene(LagoonAccess(), false, false);
                return;
            }
            TutorialSystem* layer = TutorialSystem::Instance();
            if (!run) {
                if (!mainFree || world == nullptr || world->atHome() || layer == nullptr) return;
                walk.atLagoon = true;
                run = TutorialSystem::StartTutorial(ScriptedTutorials::OpenOrderboardScreen(false));
                return;
            }
            if (layer == nullptr || layer->arrowTarget() == nullptr) return;
            engine::core::SceneObject* target = layer->arrowTarget();
            auto* map = ScreenController::Current<MapScreen>();
            if (main != nullptr && target == main->mapButton.Get() && mainFree) {
                walk.mapButtonPointed = true;
                TapGui(*target);
            } else if (map != nullptr && map->state() == UIScreen<>::State::Normal && target == map->GetHomeButton()) {
                walk.homeButtonPointed = true;
                TapGui(*target);
            } else if (target == board()) {
                walk.boardPointed = true;
                boardPointedAt = frame;
            }
        });
        host.Attach(engine::loop::Phase::EndOfFrame, [&] {
            if (boardPointedAt == 0 || frame != boardPointedAt + 60) return;
            if (TutorialSystem* layer = TutorialSystem::Instance()) {
                const TutorialArrow* arrow = layer->arrowBlueprint.Get();
                walk.arrowShown = layer->arrowTarget() == board() && arrow != nullptr && arrow->image.Get() != nullptr &&
                                  arrow->image->enabled() && arrow->Owner().ActiveInHierarchy();
                // Ended here, so that no step is left waiting when the client goes.
                layer->Skip();
            }
            host.Loop().app.Quit();
        });
    });
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    ASSERT_TRUE(walk.atLagoon) << "the move to the lagoon never arrived";
    EXPECT_TRUE(walk.mapButtonPointed) << "the walk points at the map button first";
    EXPECT_TRUE(walk.homeButtonPointed) << "then at the map's home button";
    EXPECT_TRUE(walk.boardPointed) << "the arrow never came to the order board at home";
    EXPECT_TRUE(walk.arrowShown);
    std::ifstream in(shot, std::ios::binary);
    EXPECT_EQ(engine::render::Texture::DecodePng(std::string{std::istreambuf_iterator<char>(in), {}}).width, 1280);
    // TAMROWS_ORDERBOARD_WALK_SCREENSHOT names a file to keep the picture in, for a look at it.
    if (const char* keep = std::getenv("TAMROWS_ORDERBOARD_WALK_SCREENSHOT")) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace tamrows::client
