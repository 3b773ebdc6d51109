// The sample's research station tour in the client's window, as a first start meets it: after the
// bush tutorial, the lagoon trip's tutorial node "ResearchTour" forces a tap on the home's research
// station, opens its screen and, past the list's text, points at the first entry's timer with its
// text in the upper-left speech box, in the sample locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/app/client_app.h"
#include "client/app/tests/support/client_program_test.h"
#include "client/app/tests/support/start_screens.h"
#include "client/features/tutorials/tutorial_arrow.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/tutorial_text.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/stations/research_station_screen.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "engine/core/log.h"
#include "engine/host/host.h"
#include "engine/render/texture.h"
#include "engine/ui/pointer_data.h"
#include "engine/view/camera.h"
#include "engine/window/window_platform.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;

// The home scene's entity named `name`, or null.
EntityController* HomeEntity(const std::string& name) {
    WorldController* world = WorldController::Instance();
    GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
    if (scene == nullptr) return nullptr;
    for (EntityController* entity : scene->Owner().FindAllInChildren<EntityController>(false)) {
        if (entity->Owner().name == name) return entity;
    }
    return nullptr;
}

// The screen point of a world or UI object's bounds' centre (pixels from the lower left).
engine::math::Vector2 OnScreen(engine::core::SceneObject& object) {
    engine::view::Camera* camera = nullptr;
    const engine::math::Box bounds = TutorialArrow::GetObjectBounds(object, camera);
    const engine::math::Vector3 centre = camera != nullptr ? camera->WorldToScreen(bounds.centre) : bounds.centre;
    return {centre.x, centre.y};
}

// A finger's press and release at `at` on the world, handed to the world controller as the input
// module hands them (the scene finds what lies under the point; the tutorial's filter judges the
// tap).
void TapWorld(engine::math::Vector2 at) {
    WorldController* world = WorldController::Instance();
    if (world == nullptr) return;
    engine::ui::PointerData pointer;
    pointer.position = pointer.pressPosition = at;
    pointer.eligibleForClick = true;
    world->OnPointerDown(pointer);
    world->OnPointerUp(pointer);
}

// What the run saw of the tour.
struct Tour {
    std::vector<std::string> started;
    bool stationPointed = false, screenOpened = false;
    std::string listText;
    // Read in the frame the timer step had been shown for a second.
    bool arrowAtTimer = false, arrowShown = false, leftBox = false, rightBox = true;
    std::string timerText, boxText;
    engine::math::Vector2 arrowAt{}, timerCentre{};
};

class ResearchTourWindowTest : public testing::ClientProgramTest {
protected:
    ResearchTourWindowTest() : ClientProgramTest("research-tour-window") {}
};

TEST_F(ResearchTourWindowTest, AfterTheBushTheTourOpensTheResearchStationAndPointsAtTheFirstEntrysTimerWithItsText) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const fs::path shot = folder / "research_tour.png";
    ClientOptions options = WindowRun(shot);
    // A cap only: the run quits a second of frames after the timer step is up.
    options.frames = 4000;
    options.framesGiven = true;

    Tour tour;
    std::uint64_t frame = 0, timerShownAt = 0;
    const engine::core::Subscription listen =
        engine::core::Log::Listen([&tour](engine::core::LogType, const std::string& text, const std::string&) {
            const std::string marker = "Start tutorial: ";
            if (text.starts_with(marker)) tour.started.push_back(text.substr(marker.size()));
        });
    const ClientRunResult result = ClientApp::Run(options, [&](engine::host::Host& host) {
        host.Attach(engine::loop::Phase::Clocks, [&] { ++frame; });
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            // The short trip's conversion screen may come between the two tutorials (while the
            // bush's arrow waits out its five seconds): the player's OK closes it.
            testing::CloseStartPopup();
            testing::CloseConversionScreen();
            TutorialSystem* layer = TutorialSystem::Instance();
            if (timerShownAt != 0 || layer == nullptr || !layer->active() || layer->currentStep() == nullptr) return;
            auto* screen = ScreenController::Current<ResearchStationScreen>();
            if (screen == nullptr || screen->state() != UIScreen<>::State::Normal) {
                // The forced tap: the player taps the station the arrow points at.
                EntityController* station = HomeEntity("Research station 14");
                if (station == nullptr || layer->arrowTarget() != &station->Owner()) return;
                tour.stationPointed = true;
                TapWorld(OnScreen(station->Owner()));
                return;
            }
            tour.screenOpened = true;
            ResearchItemView* first = screen->items.itemsCount() > 0 ? screen->items.GetElement(0) : nullptr;
            if (first != nullptr && first->timer.Get() != nullptr && layer->arrowTarget() == &first->timer->Owner()) {
                timerShownAt = frame;
                return;
            }
            // The list's text, without an arrow: the player's tap anywhere passes it.
            if (layer->arrowTarget() == nullptr && layer->textActive() && tour.listText.empty()) {
                tour.listText = layer->textBlueprint->text->text();
                layer->AnyTap();
            }
        });
        host.Attach(engine::loop::Phase::EndOfFrame, [&] {
            if (timerShownAt == 0 || frame != timerShownAt + 60) return;
            TutorialSystem* layer = TutorialSystem::Instance();
            auto* screen = ScreenController::Current<ResearchStationScreen>();
            if (layer != nullptr && screen != nullptr && screen->items.itemsCount() > 0) {
                ResearchItemView* first = screen->items.GetElement(0);
                tour.arrowAtTimer = layer->arrowTarget() == &first->timer->Owner();
                const TutorialArrow* arrow = layer->arrowBlueprint.Get();
                tour.arrowShown = arrow != nullptr && arrow->image.Get() != nullptr && arrow->image->enabled() &&
                                  arrow->Owner().ActiveInHierarchy();
                if (arrow != nullptr) tour.arrowAt = {arrow->Owner().Position().x, arrow->Owner().Position().y};
                tour.timerCentre = OnScreen(first->timer->Owner());
                tour.timerText = first->timer->RawText();
                tour.leftBox = layer->textBlueprint->Owner().ActiveInHierarchy();
                tour.rightBox = layer->textBlueprintRight->Owner().ActiveInHierarchy();
                tour.boxText = layer->textBlueprint->text->text();
                // Ended here, so that no step is left waiting when the client goes.
                layer->Skip();
            }
            host.Loop().app.Quit();
        });
    });
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    // The bush first, then the tour.
    EXPECT_EQ(tour.started, (std::vector<std::string>{"PointOnBushTutorial", "ResearchStationTutorial"}));
    EXPECT_TRUE(tour.stationPointed) << "the forced tap points at the research station";
    ASSERT_TRUE(tour.screenOpened) << "the tap on the station opens its screen";
    EXPECT_EQ(tour.listText, "Here is the list of resources you can order");
    ASSERT_NE(timerShownAt, 0u) << "the arrow never came to the first entry's timer";
    EXPECT_TRUE(tour.arrowAtTimer);
    EXPECT_TRUE(tour.arrowShown);
    EXPECT_FALSE(tour.timerText.empty());
    // At angle 0 the arrow stands over the timer, pointing down at it.
    EXPECT_NEAR(tour.arrowAt.x, tour.timerCentre.x, 40);
    EXPECT_GT(tour.arrowAt.y, tour.timerCentre.y);
    EXPECT_LT(tour.arrowAt.y, tour.timerCentre.y + 120);
    // Anchor 0 (upper left) uses the left-hand box; the text is the sample locale's, not its key.
    EXPECT_TRUE(tour.leftBox);
    EXPECT_FALSE(tour.rightBox);
    EXPECT_EQ(tour.boxText, "An order takes time to put together.");
    std::ifstream in(shot, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(engine::render::Texture::DecodePng(bytes).width, 1280);
    // TAMROWS_TUTORIAL_SCREENSHOT names a file to keep the picture in, for a look at it.
    if (const char* keep = std::getenv("TAMROWS_TUTORIAL_SCREENSHOT")) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace tamrows::client
