// The first session of the packed sample: the start-up's loading screen, the home scene and the
// main screen, scripted input on them, the harder starts, and the window's picture.
#include "client/app/client_app.h"
#include "client/app/client_options.h"
#include "client/gui/text/client_locale.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "client/account/loading_screen.h"
#include "client/app/tests/support/client_program_test.h"
#include "client/characters/clothing/character_editor_screen.h"
#include "client/characters/clothing/clothing_craft_screen.h"
#include "client/characters/clothing/clothing_shop_screen.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/features/expeditions/map/location_views.h"
#include "client/features/expeditions/screens/timepressing_location_map_view.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/screen_fade.h"
#include "client/presentation/item_drop_view.h"
#include "client/presentation/main_audio.h"
#include "client/presentation/presentation_services.h"
#include "client/scene/scene_utils.h"
#include "client/samples/sample_screens.h"
#include "client/screens/home/hud/inventory_screen.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/map_screen.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/kernel/game_callbacks.h"
#include "client/kernel/resource_fake_system.h"
#include "client/world_objects/area_obstacle_modifier.h"
#include "client/world_objects/clearing/chest_entity_behaviour.h"
#include "client/world_objects/clearing/obstacle_queue_system.h"
#include "client/world_objects/home/cat_bed_entity_behaviour.h"
#include "client/world_objects/home/orderboard_entity_behaviour.h"
#include "client/world_objects/home/plane_entity_behaviour.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/modules/events/game_events.h"
#include "shared/runtime/request_client_extensions.h"
#include "engine/core/log.h"
#include "engine/host/host.h"
#include "engine/audio/source.h"
#include "engine/ui/pointer_events.h"
#include "engine/view/camera.h"
#include "engine/render/texture.h"
#include "engine/window/gl_device.h"
#include "engine/window/window_platform.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;


using testing::ProgramRun;
using testing::ReadText;

// The first piece of `pieces` that is not found in `lines` after the one before it (each piece
// matches a line that contains it), or empty when all are there in that order.
std::string FirstOutOfOrder(const std::vector<std::string>& lines, const std::vector<std::string>& pieces) {
    auto at = lines.begin();
    for (const std::string& piece : pieces) {
        at = std::find_if(at, lines.end(), [&](const std::string& line) { return line.find(piece) != std::string::npos; });
        if (at == lines.end()) return piece;
        ++at;
    }
    return {};
}

// A frame of a headless first start after the start's pop-ups, the rationed offer's last (it
// closes some 620 to 750 frames in, once the short expedition's conversion screen has gone; the
// local server's thread moves it): fixed-frame steps that must find the main screen free come
// from here on.
constexpr std::uint64_t kAfterTheStartOffer = 900;

std::size_t Count(const std::vector<std::string>& lines, const std::string& piece) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(piece) != std::string::npos; }));
}

class ClientSessionTest : public testing::ClientProgramTest {
protected:
    ClientSessionTest() : ClientProgramTest("client-session") {}
    void SetUp() override {
        ClientProgramTest::SetUp();
        // The popup queue's once-per-process state (its first free moment sends funnel stage 180
        // once): each run here starts as a fresh process would.
        AutoScreens::ResetAll();
    }
    // A script file of the given steps.
    std::string Script(const std::string& name, const std::string& steps) const {
        const fs::path file = folder / name;
        std::ofstream(file) << R"({"steps": [)" << steps << "]}";
        return file.string();
    }
    // Runs the client in-process, recording every engine log line; `hook` runs in every frame's
    // hooks phase.
    ClientRunResult Run(const ClientOptions& options, std::function<void(engine::host::Host&)> hook = {}) {
        lines.clear();
        const engine::core::Subscription listen = engine::core::Log::Listen(
            [this](engine::core::LogType, const std::string& text, const std::string&) {
                // The local server, the loaders and the network thread log from their own threads.
                const std::lock_guard lock(linesMutex);
                lines.push_back(text);
            });
        startPopupsClosed = 0;
        conversionScreensClosed = 0;
        startOfferClosedAt = 0;
        return ClientApp::Run(options, [this, &hook](engine::host::Host& host) {
            // The runs' frames and scripts are timed for a start without the research station tour.
            testing::HoldResearchTour(host);
            host.Attach(engine::loop::Phase::FrameHooks, [this, &hook, &host] {
                testing::CloseIntroCutscene();
                // The daily bonus and the start-up chores' screens are closed in every run, the
                // start's other pop-ups kept when asked.
                testing::CloseDailyBonus();
                testing::CloseStartChores();
                if (!keepStartPopup && testing::CloseStartOffers()) startOfferClosedAt = host.Frame();
                if (!keepStartPopup && testing::CloseStartPopup()) ++startPopupsClosed;
                if (!keepStartPopup && testing::CloseConversionScreen()) ++conversionScreensClosed;
                if (hook) hook(host);
            });
        });
    }
    // The sample's content packed afresh into a package folder after `edit` changed a copy of it.
    fs::path PackedVariant(const std::string& name, const std::function<void(const fs::path& content)>& edit) const {
        const fs::path content = folder / (name + "-content"), package = folder / name;
        fs::create_directories(content);
        for (const char* part : {"bundles", "resources", "global", "configs.json", "schema"}) {
            if (fs::exists(fs::path(TAMROWS_SOURCE_CONTENT_DIR) / part))
                fs::copy(fs::path(TAMROWS_SOURCE_CONTENT_DIR) / part, content / part, fs::copy_options::recursive);
        }
        edit(content);
        const int status = std::system((std::string(CONTENTPACK_PATH) + " " + content.string() + " " + package.string() +
                                        " >" + (folder / "pack.txt").string() + " 2>&1").c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << ReadText(folder / "pack.txt");
        fs::copy_file(fs::path(TAMROWS_CLIENT_PACKAGE_DIR) / "configs.bin", package / "configs.bin");
        return package;
    }

    std::mutex linesMutex;
    std::vector<std::string> lines;
    // The start's clothing-set pop-ups the last Run closed; none are closed with keepStartPopup.
    int startPopupsClosed = 0;
    // The short expedition's conversion screens the last Run closed (none with keepStartPopup).
    int conversionScreensClosed = 0;
    // The frame in which the last Run closed the start's offer pop-up (the rationed starter offer,
    // shown once the start's other pop-ups have closed); 0 for none.
    std::uint64_t startOfferClosedAt = 0;
    bool keepStartPopup = false;
};

// Edits the JSON file in place.
void EditJson(const fs::path& file, const std::function<void(boost::json::value&)>& edit) {
    boost::json::value document = boost::json::parse(ReadText(file));
    edit(document);
    std::ofstream(file, std::ios::trunc) << boost::json::serialize(document);
}

ScreenController& Screens() {
    ScreenController* controller = ScreenController::Instance();
    if (controller == nullptr) throw std::runtime_error("no screen controller");
    return *controller;
}

std::string TopName() {
    const UIScreen<>* top = ScreenController::Instance() != nullptr ? Screens().currentTopScreen() : nullptr;
    return top != nullptr ? top->Owner().name : std::string();
}

TEST_F(ClientSessionTest, TheStartUpShowsTheLoadingScreenLoadsTheHomeAndOpensTheMainScreen) {
    bool mainScreenSeen = false, loadingAfterMain = false, home = false;
    std::string homeScene;
    std::size_t homeEntities = 0;
    std::set<std::string> notSpawned;  // "<entity> <state>" of home entities not spawned after the main screen opened
    const ClientRunResult result = Run(LocalRun(900), [&](engine::host::Host&) {
        if (!mainScreenSeen && TopName() == "Main screen") mainScreenSeen = true;
        if (!mainScreenSeen) return;
        // Once the main screen is on top, the loading screen is closed for good.
        // (The start's clothing-set pop-up, the daily bonus, the short expedition's conversion
        // screen, the start-up chores' meeting and award screens and the rationed offer pop-up are
        // on top for the frames they take to close.)
        static const std::set<std::string> kStartTops{"Main screen",      "ClothingSetScreen",           "ResourceConversionScreen",
                                                      "DailyBonusScreen", "UpgradeRelationsLevelScreen", "RewardScreen",
                                                      "SimpleOfferScreen"};
        if (LoadingScreen::Open() != nullptr || !kStartTops.contains(TopName())) loadingAfterMain = true;
        const WorldController* world = WorldController::Instance();
        // Every entity of the home is shown and interactive: the start profile's open cells reach them all.
        if (const GameScene* scene = world != nullptr ? world->currentScene() : nullptr) {
            homeEntities = scene->entities.size();
            for (const GameSceneReference& reference : scene->entities) {
                const EntityController* entity = reference.target.Get();
                if (entity == nullptr) {
                    notSpawned.insert("entity " + std::to_string(static_cast<std::int32_t>(reference.id)) + " missing");
                } else if (entity->spawnState() != ObjectSpawnState::Spawned) {
                    notSpawned.insert(entity->Owner().name + " " + std::to_string(static_cast<std::int32_t>(entity->spawnState())));
                }
            }
        }
        const auto config = configs::HomeSceneData::GetActiveHomeScene(true);
        if (world != nullptr && world->currentScene() != nullptr && world->currentRawScene() && config) {
            // The engine scene is the home config's scene asset, named by its GUID's digits.
            std::string guid = config->scene.assetGuid.ToString();
            std::erase(guid, '-');
            homeScene = world->currentRawScene()->name();
            home = homeScene == guid;
        }
    });
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    EXPECT_EQ(FirstOutOfOrder(lines, {"LoadingScreen Show", "Loading: SceneLoading: start", "Loading: SceneLoading: unload_scene",
                                      "Loading: SceneLoading: load", "Loading: SceneLoading: prefetch",
                                      "Loading: SceneLoading: clean", "GameScene: LoadScene " + homeScene,
                                      "Loading: SceneLoading: unload_dependencies", "Loading: SceneLoading: Finish",
                                      "Top screen is now Main screen"}),
              "");
    EXPECT_TRUE(mainScreenSeen);
    EXPECT_FALSE(loadingAfterMain) << "no loading screen after the main screen opened";
    EXPECT_TRUE(home) << "the world's current scene is the home";
    // The four obstacles, the chest, the expansion block, the eight buildings on the grid (the
    // tailor, the second workshop and the hearth among them), the fox, the trader, the two animals,
    // the feed trough, the plane, the mailbox, the order board, the cat bed and its cat, the mansion,
    // the farm row (four more fields and the flower bed), the roulette, the expedition's bridge, the
    // ad chest and the partner promotion.
    EXPECT_EQ(homeEntities, 34u);
    // The tailor and the running clothing set bring the set's pop-up once the main screen is open.
    EXPECT_EQ(startPopupsClosed, 1);
    // The short expedition, done at once, closes after its five seconds: its two pearls turn into
    // coins on the conversion screen, once, and nothing the local run did differs from the server.
    EXPECT_EQ(conversionScreensClosed, 1);
    EXPECT_EQ(Count(lines, "Top screen is now ResourceConversionScreen"), 1u);
    // The cat bed stands while its advertisement placement has a progress record, which the
    // placements' start gives it; the ad chest stands only once local play's first ad has loaded,
    // 2 s after the start-up; the partner promotion only while its campaign runs, which is offered
    // from a day after the install; every other entity is spawned.
    EXPECT_EQ(notSpawned, (std::set<std::string>{"Ads chest 60 0", "Partner promotion 0"}))
        << "every other home entity is spawned once the main screen is open";
    EXPECT_EQ(Count(lines, "GameScene: LoadScene "), 1u);
    EXPECT_EQ(Count(lines, "Scene to load is invalid"), 0u);
    EXPECT_EQ(result.funnelStages,
              (std::vector<std::int32_t>{20, 30, 40, 50, 60, 70, 80, 130, 90, 100, 140, 110, 120, 150, 160, 170, 180}));
    EXPECT_EQ(result.desyncs, 0);
}

// An excavator that takes no job, registered with the program's queue for the test to find.
class IdleExcavator final : public IObstacleExcavator {
public:
    bool CanTakeJob(ClearableEntityBehaviour&, std::int32_t&) override { return false; }
    std::shared_ptr<IRoutine> GetExcavateJobTask(PathDestination, configs::CharacterAnimationType, std::shared_ptr<CloudId>,
                                                 korv::TaskCompletionSource<bool>, ObstacleEffectType) override {
        return nullptr;
    }
    EntityController& controller() override { throw std::logic_error("the idle excavator has no entity"); }
    void CancelExcavateJob() override {}
};

// The program's systems bring the excavation queue with the reservations and the game callbacks
// the clear flows use, and the home's load empties the queue: an excavator registered before the
// load is forgotten once the main screen is open.
TEST_F(ClientSessionTest, TheSystemsBringTheExcavationQueueAndTheHomeLoadForgetsItsExcavators) {
    IdleExcavator early;
    bool registered = false, beforeHome = false, mainScreenSeen = false, initialized = false, forgotten = false;
    bool kernelSystems = false;
    const ClientRunResult result = Run(LocalRun(900), [&](engine::host::Host&) {
        ObstacleQueueSystem* queue = ObstacleQueueSystem::Instance();
        if (queue == nullptr) return;
        if (!registered) {
            const WorldController* world = WorldController::Instance();
            beforeHome = world == nullptr || world->currentScene() == nullptr;
            queue->RegisterExcavator(early);
            registered = true;
        }
        // Looked at once, on the main screen's first frame.
        if (mainScreenSeen || TopName() != "Main screen") return;
        mainScreenSeen = true;
        initialized = queue->initialized;
        kernelSystems = ResourceFakeSystem::Instance() != nullptr && ResourceFakeSystem::Instance()->initialized &&
                        GameCallbacks::Instance() != nullptr && GameCallbacks::Instance()->initialized;
        forgotten = std::find(queue->excavators().begin(), queue->excavators().end(), &early) == queue->excavators().end();
    });
    if (ObstacleQueueSystem* queue = ObstacleQueueSystem::Instance()) queue->UnregisterExcavator(early);
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    ASSERT_TRUE(registered) << "no excavation queue in the running program";
    EXPECT_TRUE(beforeHome) << "the queue comes with the systems, before the home is loaded";
    ASSERT_TRUE(mainScreenSeen);
    EXPECT_TRUE(initialized);
    EXPECT_TRUE(forgotten) << "the home's load empties the queue";
    EXPECT_TRUE(kernelSystems) << "the reservations and the game callbacks run too";
}

// A frame at rest on the home draws the world through the main camera first, the terrain at the
// background's order before the rest of the world, and the main screen's UI after all of it.
TEST_F(ClientSessionTest, TheHomeDrawsItsTerrainFirstAndTheMainScreenAfterTheWorld) {
    ClientOptions options = LocalRun(860);
    options.dumpFrame = 850;
    std::string record;
    const ClientRunResult result = ClientApp::Run(options, testing::ClosingTheIntro([&record](engine::host::Host& host) {
        host.SetDumpSink([&record](const std::string& json) { record = json; });
    }));
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    ASSERT_FALSE(record.empty());
    const boost::json::value parsed = boost::json::parse(record);
    const boost::json::array& draws = parsed.at("draws").as_array();
    std::vector<std::string> order;  // "draw <object> <order>" and "ui <object>", in drawing order
    for (const boost::json::value& entry : draws) {
        const boost::json::object& item = entry.as_object();
        const std::string kind(item.at("kind").as_string());
        // The depth passes that come before (they write no colour) aside.
        if (kind == "draw" && item.at("pass").as_string() == "SRPDefaultUnlit") {
            order.push_back("draw " + std::string(item.at("object").as_string()) + " " +
                            std::to_string(item.at("sortingOrder").to_number<int>()));
        } else if (kind == "ui") {
            order.push_back("ui " + std::string(item.at("object").as_string()));
        }
    }
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "draw Home/Terrain -50") << "the terrain draws first, at the background terrain's order";
    const auto firstUi = std::find_if(order.begin(), order.end(), [](const std::string& o) { return o.starts_with("ui "); });
    ASSERT_NE(firstUi, order.end());
    EXPECT_TRUE(std::none_of(firstUi, order.end(), [](const std::string& o) { return o.starts_with("draw "); }))
        << "the world draws before the main screen's UI";
    // The world UI (the icon rows over entities) draws over the world and under the main screen.
    const auto isWorldUi = [](const std::string& o) { return o.starts_with("ui Screen controller/World UI canvas/"); };
    const auto firstScreenUi = std::find_if(firstUi, order.end(), [&](const std::string& o) { return !isWorldUi(o); });
    ASSERT_NE(firstScreenUi, order.end());
    EXPECT_EQ(*firstScreenUi, "ui Screen controller/Main screen/Content/Top band");
    EXPECT_TRUE(std::none_of(firstScreenUi, order.end(), isWorldUi)) << "the world UI draws under the main screen";
}

// The draws of a frame record, one "kind object subMesh shader material mesh" line each.
std::vector<boost::json::object> Draws(const std::string& record) {
    std::vector<boost::json::object> draws;
    const boost::json::value parsed = boost::json::parse(record);
    for (const boost::json::value& entry : parsed.at("draws").as_array()) {
        if (entry.at("kind").as_string() == "draw") draws.push_back(entry.as_object());
    }
    return draws;
}

std::string Text(const boost::json::object& draw, const char* member) { return std::string(draw.at(member).as_string()); }

// Calls `each` with every UI draw of every frame a records file holds.
void ForEachUiDraw(const std::string& records, const std::function<void(const boost::json::object&)>& each) {
    std::ifstream in(records, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        const boost::json::value frame = boost::json::parse(line);
        for (const boost::json::value& entry : frame.at("draws").as_array()) {
            const boost::json::object& d = entry.as_object();
            if (d.at("kind").as_string() == "ui") each(d);
        }
    }
}

// The texts drawn on each of `screens` (by the screen's name in the drawing object's path); texts
// that did not resolve in the locale go to `unresolved` as "object: text".
std::map<std::string, std::set<std::string>> TextsByScreen(const std::string& records, const std::vector<std::string>& screens,
                                                          std::set<std::string>& unresolved) {
    std::map<std::string, std::set<std::string>> texts;
    ForEachUiDraw(records, [&](const boost::json::object& d) {
        const std::string text(d.at("text").as_string()), object = Text(d, "object");
        if (text.find("???") != std::string::npos) unresolved.insert(object + ": " + text);
        for (const std::string& screen : screens) {
            if (!text.empty() && object.find(screen) != std::string::npos) texts[screen].insert(text);
        }
    });
    return texts;
}

// True when a text drawn on the screen holds `text`.
bool Shows(const std::map<std::string, std::set<std::string>>& texts, const std::string& screen, const std::string& text) {
    const auto found = texts.find(screen);
    return found != texts.end() &&
           std::any_of(found->second.begin(), found->second.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; });
}

// The home as a player sees it after the start: every sample entity draws its own look through the
// game's shaders, so does the character, and the room fog over the closed cloud; the terrain's
// walls (sub-mesh 1) write depth only, the water and the platform's wall draw with shaders of their
// own; the sound manager of the boot scene plays the home's music.
TEST_F(ClientSessionTest, TheHomeDrawsEveryEntityTheCharacterTheFogAndTheWaterAndPlaysItsMusic) {
    ClientOptions options = LocalRun(900);
    options.dumpFrame = 899;
    std::string record, music;
    bool musicPlays = false, dropsAndSteps = false;
    const ClientRunResult result = ClientApp::Run(options, testing::ClosingTheIntro([&](engine::host::Host& host) {
        host.SetDumpSink([&record](const std::string& json) { record = json; });
        host.Attach(engine::loop::Phase::FrameHooks, [&host, &music, &musicPlays, &dropsAndSteps] {
            if (host.Frame() != 899) return;
            const MainAudio* audio = MainAudio::Instance();
            const engine::audio::Source* source = audio != nullptr ? audio->music.Get() : nullptr;
            musicPlays = source != nullptr && source->playing() && source->clip != nullptr;
            if (musicPlays) music = source->clip->name();
            // The shipped content's flying reward icon, its landing sound and the default footsteps.
            const PresentationContent& content = PresentationServices::Content();
            dropsAndSteps = content.itemDrop.Get() != nullptr && content.itemsDrop != nullptr && content.defaultFootsteps != nullptr;
        });
    }));
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    ASSERT_FALSE(record.empty());
    const std::vector<boost::json::object> draws = Draws(record);
    const auto drawn = [&](const std::string& prefix, const std::string& shader) {
        return std::any_of(draws.begin(), draws.end(), [&](const boost::json::object& d) {
            return Text(d, "object").starts_with(prefix) && (shader.empty() || Text(d, "shader") == shader);
        });
    };
    for (const char* entity : {"Bush 1", "Weeds 2", "Rock 3", "Rock 4", "Chest 5", "Field 6", "Field 7"}) {
        EXPECT_TRUE(drawn(std::string("Home/") + entity + "/", "Tamrows/Normal3d")) << entity << " draws its look";
    }
    EXPECT_TRUE(drawn("Home/Character", "")) << "the character stands in the start camera's view";
    EXPECT_TRUE(std::any_of(draws.begin(), draws.end(), [](const boost::json::object& d) {
        return Text(d, "mesh") == "Room_Cloud_Cellar" && Text(d, "material") == "Room fog";
    })) << "the fog over the closed cloud draws";
    EXPECT_TRUE(drawn("Home/Terrain/Water", "Tamrows/Water"));
    EXPECT_TRUE(drawn("Home/Terrain/Platform", "Tamrows/Platform")) << "the platform's wall draws with the game's own shader";
    std::vector<std::string> terrain;
    for (const boost::json::object& d : draws) {
        if (Text(d, "object") == "Home/Terrain")
            terrain.push_back(std::to_string(d.at("subMesh").to_number<int>()) + " " + Text(d, "shader"));
    }
    EXPECT_EQ(std::set<std::string>(terrain.begin(), terrain.end()),
              (std::set<std::string>{"0 Tamrows/Terrain", "1 Hidden/DepthOnly"}))
        << "the walls of the ground's mesh write depth only";
    EXPECT_TRUE(musicPlays);
    EXPECT_EQ(music, "Home music");
    EXPECT_TRUE(dropsAndSteps) << "reward icons fly and steps sound with the shipped content";
}

// In both sample locales no text the run draws reads "???" (a key the locale lacks), and each of
// the HUD's counters in its top band draws a value beside its caption.
TEST_F(ClientSessionTest, InBothLocalesNoTextIsUnresolvedAndEveryHudCounterShowsAValue) {
    std::set<std::string> captions;  // the level box's caption in each run: the switch took
    for (const char* language : {"English", "Russian"}) {
        SCOPED_TRACE(language);
        ClientOptions options = LocalRun(800);
        options.recordsFile = (folder / (std::string(language) + ".jsonl")).string();
        const bool russian = std::string(language) == "Russian";
        const ClientRunResult run = Run(options, [russian](engine::host::Host& host) {
            if (russian && host.Frame() == 300) (void)ClientLocale::LoadAndSetLocale(std::string("Russian"));
        });
        ASSERT_EQ(run.exitCode, 0) << run.failure;
        std::set<std::string> unresolved;
        std::map<std::string, std::string> values;
        std::string caption;
        const std::vector<std::string> counters = {"Top band/Money/Amount", "Top band/Cash/Amount", "Top band/Experience/Level",
                                                   "Top band/Relations/Level", "Top band/Bonus points/Amount"};
        ForEachUiDraw(options.recordsFile, [&](const boost::json::object& d) {
            const std::string text(d.at("text").as_string()), object = Text(d, "object");
            if (text.find("???") != std::string::npos) unresolved.insert(object + ": " + text);
            if (!text.empty() && object.ends_with("Top band/Experience/Caption")) caption = text;
            for (const std::string& counter : counters) {
                if (!text.empty() && object.ends_with(counter)) values[counter] = text;
            }
        });
        EXPECT_EQ(unresolved, std::set<std::string>{});
        for (const std::string& counter : counters) EXPECT_TRUE(values.contains(counter)) << counter << " draws no value";
        EXPECT_EQ(values["Top band/Experience/Level"], "1") << "the start level";
        captions.insert(caption);
    }
    EXPECT_EQ(captions.size(), 2u) << "the second run draws the Russian captions";
}

// Every text the sample shows is the sample locale's: a tap on the chest floats its text, the
// message button opens the box with its own caption, and no label ever reads "???".
TEST_F(ClientSessionTest, TheChestsTapTextAndTheMessageBoxReadTheSampleLocale) {
    // The camera is centred on the chest (the intro may leave it elsewhere), then the chest's foot,
    // the middle of its flat tap box, is where the camera shows it.
    engine::math::Vector3 chest{};
    bool seen = false;
    const auto centreOnChest = [&](engine::host::Host& host) {
        if (host.Frame() != 500 && host.Frame() != 610) return;
        const engine::view::Camera* camera = SceneUtils::WorldCamera();
        const WorldController* world = WorldController::Instance();
        const GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
        if (camera == nullptr || scene == nullptr) return;
        for (const GameSceneReference& reference : scene->entities) {
            EntityController* entity = reference.target.Get();
            if (entity == nullptr || entity->Owner().name != "Chest 5") continue;
            if (host.Frame() == 500) {
                entity->CentrifyCamera();
            } else {
                chest = camera->WorldToScreen(entity->Owner().Position());
                seen = true;
            }
        }
    };
    const ClientRunResult located = Run(LocalRun(620), centreOnChest);
    ASSERT_EQ(located.exitCode, 0) << located.failure;
    ASSERT_TRUE(seen);
    ClientOptions options = LocalRun(800);
    options.recordsFile = (folder / "records.jsonl").string();
    options.inputScript = Script("texts.json", R"({"frame": 620, "tapAt": [)" + std::to_string(static_cast<int>(chest.x)) + ", " +
                                                    std::to_string(static_cast<int>(chest.y)) + R"(]}, {"frame": 700, "key": "Escape"})");
    const ClientRunResult run = Run(options, centreOnChest);
    ASSERT_EQ(run.exitCode, 0) << run.failure;
    EXPECT_EQ(run.scriptSteps, 2u);
    std::set<std::string> unresolved;
    bool chestText = false, boxCaption = false;
    ForEachUiDraw(options.recordsFile, [&](const boost::json::object& d) {
        const std::string text(d.at("text").as_string());
        if (text.find("???") != std::string::npos) unresolved.insert(Text(d, "object") + ": " + text);
        if (text.find("The chest is locked") != std::string::npos) chestText = true;
        if (Text(d, "object").find("MessageBoxPopup") != std::string::npos && text == "OK") boxCaption = true;
    });
    EXPECT_EQ(unresolved, std::set<std::string>{}) << "every text the sample shows resolves";
    EXPECT_TRUE(chestText) << "the chest's tap text floats over it";
    EXPECT_TRUE(boxCaption) << "the box's button reads the sample's own text";
    EXPECT_EQ(FirstOutOfOrder(lines, {"Top screen is now Main screen", "Top screen is now MessageBoxPopup"}), "");
}

// A tap on the bare world reaches the world controller; the back key opens the quit dialog over
// the main screen, which stays shown and active under it; the backdrop dims to its colour; a tap
// on the world under the box starts no gesture (it is the box's outside click, which cancels it);
// the back key shows the dialog again, and a second back key closes it with false: the run goes on
// and the main screen is on top again.
TEST_F(ClientSessionTest, TheBackKeyOpensTheQuitDialogAndASecondBackKeyClosesIt) {
    // The steps come once the start's offer pop-up has closed (it shows after the start's other
    // pop-ups): a back key while it shows would close it instead.
    constexpr std::uint64_t at = kAfterTheStartOffer;
    ClientOptions options = LocalRun(at + 260);
    const auto step = [](std::uint64_t frame, const char* what) {
        return R"({"frame": )" + std::to_string(frame) + ", " + what + "}";
    };
    options.inputScript = Script("box.json", step(at, R"("tapAt": [960, 300])") + ", " + step(at + 40, R"("key": "Escape")") + ", " +
                                                 step(at + 90, R"("tapAt": [960, 300])") + ", " + step(at + 140, R"("key": "Escape")") +
                                                 ", " + step(at + 200, R"("key": "Escape")"));
    std::string topAtOpen, topAtSecond, topAtEnd, boxHeader, boxText;
    bool mainVisibleUnder = false, worldTapped = false, gestureUnderBox = false, result = true, boxFadesTop = true;
    engine::math::Color backdrop{};
    engine::core::ObjectRef<MessageBoxPopup> box;
    const ClientRunResult run = Run(options, [&](engine::host::Host& host) {
        const std::uint64_t frame = host.Frame();
        if (frame == at + 80) {
            topAtOpen = TopName();
            box = dynamic_cast<MessageBoxPopup*>(Screens().currentTopScreen());
            MainScreen* main = nullptr;
            for (const auto& root : Screens().rootScreens) {
                if (auto* m = dynamic_cast<MainScreen*>(root.Get())) main = m;
            }
            mainVisibleUnder = main != nullptr && main->visible() && main->Owner().ActiveInHierarchy();
            if (box) {
                if (box->header) boxHeader = box->header->RawText();
                if (box->text) boxText = box->text->RawText();
                backdrop = box->Owner().Get<ScreenFade>()->color;
                boxFadesTop = box->fadeTopScreen();
            }
        }
        // The world controller takes the selection when a press reaches it.
        const engine::ui::PointerEvents* events = engine::ui::PointerEvents::Current();
        if (frame >= at && frame <= at + 5 && events != nullptr && events->Selected() == &WorldController::Instance()->Owner())
            worldTapped = true;
        if (frame >= at + 90 && frame <= at + 95 && WorldController::Instance()->GestureActive()) gestureUnderBox = true;
        if (frame == at + 180) topAtSecond = TopName();
        if (frame == at + 250) {
            topAtEnd = TopName();
            if (MessageBoxPopup* closed = box.Get()) result = closed->result;
        }
    });
    ASSERT_EQ(run.exitCode, 0) << run.failure;
    ASSERT_GT(startOfferClosedAt, 0u) << "the start's offer pop-up showed";
    ASSERT_LT(startOfferClosedAt + 20, at) << "and had closed before the first step";
    EXPECT_EQ(run.scriptSteps, 5u);
    EXPECT_TRUE(worldTapped) << "a tap where no UI lies reaches the world";
    EXPECT_EQ(topAtOpen, "MessageBoxPopup");
    EXPECT_EQ(boxHeader, "Exit game");
    EXPECT_EQ(boxText, "Do you really want to quit?");
    EXPECT_FALSE(boxFadesTop);
    EXPECT_TRUE(mainVisibleUnder) << "the main screen stays visible underneath";
    EXPECT_NEAR(backdrop.a, 0.4f, 1e-3f);
    EXPECT_EQ(backdrop.r + backdrop.g + backdrop.b, 0);
    EXPECT_FALSE(gestureUnderBox);
    EXPECT_EQ(topAtSecond, "MessageBoxPopup") << "the back key shows the dialog again";
    EXPECT_EQ(topAtEnd, "Main screen");
    EXPECT_FALSE(result) << "the back key closes the box with false";
    EXPECT_EQ(FirstOutOfOrder(lines, {"Top screen is now Main screen", "Top screen is now MessageBoxPopup",
                                      "Top screen is now Main screen", "Top screen is now MessageBoxPopup",
                                      "Top screen is now Main screen"}),
              "");
    EXPECT_EQ(run.desyncs, 0);
}

// The quit dialog's OK (the box closing with true) ends the run at once, with exit code 0.
TEST_F(ClientSessionTest, OkInTheQuitDialogEndsTheRunWithExitZero) {
    ClientOptions options = LocalRun(900);
    options.inputScript = Script("quit.json", R"({"frame": 600, "key": "Escape"})");
    const ClientRunResult run = Run(options, [&](engine::host::Host& host) {
        // The start's bush tutorial, running, would take the back key.
        testing::SkipStartTutorial();
        if (host.Frame() != 640) return;
        if (auto* box = dynamic_cast<MessageBoxPopup*>(Screens().currentTopScreen())) box->CloseWithResult(true);
    });
    ASSERT_EQ(run.exitCode, 0) << run.failure;
    EXPECT_LT(run.frames, 900u) << "OK quits before the frame limit";
}

// The sample's clothing screens as a player meets them: the running set's pop-up opens over the
// main screen at the start, then the pattern shop, the tailor, the avatar editor and the help open
// in turn; each shows the sample's sets and clothes, and every text they draw is the sample
// locale's (no "???").
TEST_F(ClientSessionTest, TheClothingScreensShowTheSampleSetsInTheSampleLocale) {
    ClientOptions options = LocalRun(1600);
    options.recordsFile = (folder / "records.jsonl").string();
    keepStartPopup = true;
    // Each screen stays on top for 20 frames once it is settled, then the next one is shown.
    const std::vector<std::string> order{"ClothingSetScreen", "ClothingShopScreen", "ClothingCraftScreen", "CharacterEditorScreen",
                                         "FullScreenHelpScreen"};
    std::size_t shown = 0;
    int settled = 0;
    std::vector<std::string> tops;
    const ClientRunResult run = Run(options, [&](engine::host::Host&) {
        if (shown >= order.size() || ScreenController::Instance() == nullptr) return;
        UIScreen<>* top = Screens().currentTopScreen();
        if (top == nullptr || top->Owner().name != order[shown] || top->state() != UIScreen<>::State::Normal) return;
        if (++settled < 20) return;
        settled = 0;
        tops.push_back(order[shown]);
        top->Close();
        ++shown;
        if (shown == 1) (void)ClothingShopScreen::Show();
        if (shown == 2) (void)ClothingCraftScreen::Show();
        if (shown == 3) (void)CharacterEditorScreen::Show(false, nullptr);
        if (shown == 4) FullScreenHelpPage{}.Show();
    });
    ASSERT_EQ(run.exitCode, 0) << run.failure;
    EXPECT_EQ(tops, order);
    std::set<std::string> unresolved;
    const auto texts = TextsByScreen(options.recordsFile, order, unresolved);
    EXPECT_EQ(unresolved, std::set<std::string>{}) << "every text the clothing screens show resolves";
    const auto shows = [&](const std::string& screen, const std::string& text) { return Shows(texts, screen, text); };
    EXPECT_TRUE(shows("ClothingSetScreen", "Clothing collection"));
    EXPECT_TRUE(shows("ClothingSetScreen", "d ")) << "the set's time left in days and hours";
    EXPECT_TRUE(shows("ClothingShopScreen", "Clothing pattern shop"));
    EXPECT_TRUE(shows("ClothingShopScreen", "20") && shows("ClothingShopScreen", "30")) << "the running set's two prices";
    EXPECT_TRUE(texts.contains("ClothingCraftScreen")) << "the tailor draws its texts";
    EXPECT_TRUE(shows("CharacterEditorScreen", "Your character"));
    EXPECT_TRUE(shows("FullScreenHelpScreen", "Tap to continue")) << "the help's own keys are named and translated";
    EXPECT_EQ(run.desyncs, 0);
}

TEST_F(ClientSessionTest, TheMapShowsTheSampleChaptersOnItsPanelAndTheInventoryItsCard) {
    ClientOptions options = LocalRun(1600);
    options.recordsFile = (folder / "records.jsonl").string();
        const std::vector<std::string> order{"MapScreen", "InventoryScreen"};
    std::size_t shown = 0;
    int settled = 0;
    std::vector<std::string> tops;
    bool chapterNamesLagoon = false;
    bool asked = false;
    const ClientRunResult run = Run(options, [&](engine::host::Host&) {
        if (ScreenController::Instance() == nullptr || shown >= order.size()) return;
        UIScreen<>* top = Screens().currentTopScreen();
        if (shown == 0 && (top == nullptr || top->Owner().name != "MapScreen")) {
            if (!asked && top != nullptr && top->Owner().Get<MainScreen>() != nullptr) {
                asked = true;
                MapScreen::Show();
            }
            return;
        }
        if (top == nullptr || top->Owner().name != order[shown] || top->state() != UIScreen<>::State::Normal) return;
        if (++settled < 20) return;
        settled = 0;
        if (auto* map = top->Owner().Get<MapScreen>()) {
            const auto tokens = map->chapters.empty() ? decltype(map->chapters[0].accesses()){} : map->chapters[0].accesses();
            chapterNamesLagoon = tokens.size() == 2;
        }
        tops.push_back(order[shown]);
        top->Close();
        ++shown;
        if (shown == 1) InventoryScreen::Show();
    });
    ASSERT_EQ(run.exitCode, 0) << run.failure;
    EXPECT_EQ(tops, order);
    EXPECT_TRUE(chapterNamesLagoon) << "the first chapter's authored locations are the loaded lagoon and reef accesses";
    std::set<std::string> unresolved;
    const auto texts = TextsByScreen(options.recordsFile, order, unresolved);
    EXPECT_EQ(unresolved, std::set<std::string>{}) << "every text the map and the inventory show resolves";
    const auto shows = [&](const std::string& screen, const std::string& text) { return Shows(texts, screen, text); };
    EXPECT_TRUE(shows("MapScreen", "World map"));
    EXPECT_TRUE(shows("MapScreen", "Chapter 1: The lagoon"));
    EXPECT_TRUE(shows("MapScreen", "Lagoon")) << "the chapter picture names its locations by their scenes";
    EXPECT_TRUE(shows("MapScreen", "Home!")) << "and the home location by its own key";
    EXPECT_FALSE(shows("MapScreen", "Chapter 2: Far shores")) << "the pager shows one chapter at a time";
    EXPECT_TRUE(texts.contains("InventoryScreen"));
    EXPECT_EQ(run.desyncs, 0);
}

// The sample's time-limited location: the hidden cove of the CoveRush event, whose calendar run
// (2023-07-22 00:00 to 2023-07-25 00:00 UTC) holds the window runs' start time.
constexpr std::int64_t kWindowStartTime = 1690000000;
constexpr std::int64_t kCoveClose = 1690243200;

std::shared_ptr<configs::GameEventData> CoveRush() {
    return configs::GameData::Get<configs::GameEventData>(static_cast<korv::ItemId>(4502), false);
}

// What a run saw of the cove on the map.
struct CoveOnMap {
    bool looked = false;      // the map was open and settled
    bool listed = false;      // the time-limited tab has an entry for it
    bool tabInFront = false;  // and that tab is in front
    bool pageShown = false;   // its page is shown
    bool open = false;        // its go button lets the player in
    bool timerShown = false;  // its close timer is shown, with the time left in `timer`
    std::string timer;
};

CoveOnMap LookAtCove(MapScreen& map, const configs::ISceneAccessToken* cove) {
    CoveOnMap seen;
    seen.looked = true;
    seen.listed = std::any_of(map.tempLocationList.begin(), map.tempLocationList.end(),
                              [&](const MapLocationEntry& entry) { return entry.token.get() == cove; });
    seen.tabInFront = map.tpeTabOpened;
    for (TimepressingLocationMapView* page : map.Owner().FindAllInChildren<TimepressingLocationMapView>(true)) {
        if (page->token.get() != cove || !page->Owner().ActiveInHierarchy()) continue;
        seen.pageShown = true;
        seen.open = !page->isLocked;
        if (const auto* timers = page->Owner().Get<world_map::LocationView>()) {
            seen.timerShown = timers->timerGroup.Get() != nullptr && timers->timerGroup->Owner().ActiveInHierarchy();
            if (timers->timer.Get() != nullptr) seen.timer = timers->timer->RawText();
        }
    }
    return seen;
}

// The cove's event started by the client's game event system (its start-up holds), then, once the
// main screen is free, the map opened through the HUD's map action once the cove's
// expedition runs: what the map shows of it once settled. With `reopenAfterClose`, the run goes on
// until the map has closed itself at the cove's close time and then opens it again: `after` is
// what it shows then.
struct CoveRun {
    ClientRunResult result;
    CoveOnMap before, after;
    // When the map closed itself (0: it did not).
    std::int64_t closedAt = 0;
};

TEST_F(ClientSessionTest, TheTimedCoveShowsOnTheTimeLimitedTabWithItsCloseTimerWhileItsEventRunsAndHidesOnceItCloses) {
    // The sample's configs load with the run: the event and its location are looked up in it.
    std::shared_ptr<configs::GameEventData> rush;
    std::shared_ptr<configs::ENodeSceneAccess> cove;
    std::shared_ptr<configs::CalendarGameEventStartup> startup;
    const auto play = [&](ClientOptions options, bool reopenAfterClose) {
        CoveRun run;
        enum class Step { Start, Open, Look, WaitForClose, Reopen, LookAgain, Done } step = Step::Start;
        int settled = 0;
        run.result = Run(options, [&](engine::host::Host&) {
            if (ScreenController::Instance() == nullptr) return;
            UIScreen<>* top = Screens().currentTopScreen();
            const bool normal = top != nullptr && top->state() == UIScreen<>::State::Normal;
            const bool mainFree = normal && top->Owner().Get<MainScreen>() != nullptr;
            auto* map = normal ? top->Owner().Get<MapScreen>() : nullptr;
            const auto look = [&](CoveOnMap& seen, Step next) {
                if (map == nullptr || ++settled < 20) return;
                seen = LookAtCove(*map, cove.get());
                if (next == Step::Done) top->Close();
                step = next;
            };
            switch (step) {
                case Step::Start: {
                    if (!mainFree) return;
                    rush = CoveRush();
                    cove = rush != nullptr ? MapScreen::GetFutureEventToken(*rush) : nullptr;
                    startup = rush != nullptr ? rush->GetComponent<configs::CalendarGameEventStartup>() : nullptr;
                    if (cove == nullptr || startup == nullptr) {
                        step = Step::Done;
                        return;
                    }
                    // The client's game event system starts the run, its start-up holding.
                    step = Step::Open;
                    return;
                }
                case Step::Open:
                case Step::Reopen:
                    if (!mainFree || (step == Step::Open && cove->GetState() < configs::ExpeditionState::Active)) return;
                    MapScreen::Show();
                    settled = 0;
                    step = step == Step::Open ? Step::Look : Step::LookAgain;
                    return;
                case Step::Look:
                    look(run.before, reopenAfterClose ? Step::WaitForClose : Step::Done);
                    return;
                case Step::WaitForClose:
                    // Nobody closes the map here: it closes itself when the cove's close timer runs out.
                    if (top != nullptr && top->Owner().Get<MapScreen>() != nullptr) return;
                    run.closedAt = korv::Timestamp::Now().ToUnixTimeSeconds();
                    step = Step::Reopen;
                    return;
                case Step::LookAgain:
                    look(run.after, Step::Done);
                    return;
                case Step::Done:
                    return;
            }
        });
        return run;
    };

    // At the window runs' start time the event runs for almost three days more.
    ClientOptions options = LocalRun(1600);
    options.startTime = kWindowStartTime;
    options.recordsFile = (folder / "records.jsonl").string();
    const CoveRun running = play(options, false);
    ASSERT_EQ(running.result.exitCode, 0) << running.result.failure;
    ASSERT_NE(dynamic_cast<const configs::TimepressingExpeditionEventData*>(rush.get()), nullptr) << "the sample's time-limited event";
    ASSERT_NE(cove, nullptr) << "names its location";
    ASSERT_LT(startup->startDate.ToUnixTimeSeconds(), kWindowStartTime);
    ASSERT_EQ(startup->endDate.ToUnixTimeSeconds(), kCoveClose);
    EXPECT_TRUE(running.before.listed) << "the running event's location is an entry of the time-limited tab";
    EXPECT_TRUE(running.before.tabInFront) << "an open time-limited location brings its tab to the front";
    EXPECT_TRUE(running.before.pageShown);
    EXPECT_TRUE(running.before.open) << "the player may go there";
    EXPECT_TRUE(running.before.timerShown) << "with its close timer";
    EXPECT_EQ(running.before.timer, "2d 19h") << "the time left until 2023-07-25 00:00 UTC";
    std::set<std::string> unresolved;
    const auto texts = TextsByScreen(options.recordsFile, {"MapScreen"}, unresolved);
    EXPECT_EQ(unresolved, std::set<std::string>{}) << "every text the map shows resolves";
    EXPECT_TRUE(Shows(texts, "MapScreen", "Hidden cove")) << "the page names the location by its scene";
    EXPECT_TRUE(Shows(texts, "MapScreen", "Limited-time location"));
    EXPECT_EQ(running.result.desyncs, 0);

    // Shortly before the close time: the timer counts the last seconds, runs out with the map open
    // and the page is gone when the map opens again.
    ClientOptions closing = LocalRun(3000);
    closing.startTime = kCoveClose - 40;
    closing.runFolder = (folder / "closing").string();
    const CoveRun closed = play(closing, true);
    ASSERT_EQ(closed.result.exitCode, 0) << closed.result.failure;
    EXPECT_TRUE(closed.before.pageShown && closed.before.timerShown);
    EXPECT_TRUE(closed.before.timer.ends_with("s")) << "the last seconds: " << closed.before.timer;
    EXPECT_GE(closed.closedAt, kCoveClose) << "the close timer's run-out closes the map";
    ASSERT_TRUE(closed.after.looked) << "the map opened again after the close time";
    EXPECT_FALSE(closed.after.pageShown) << "a time-limited page whose close time has passed is hidden";
    EXPECT_FALSE(closed.after.listed) << "the closed location's expedition has ended: the tab no longer lists it";
    EXPECT_FALSE(closed.after.tabInFront) << "and the chapters are in front again";
    EXPECT_EQ(closed.result.desyncs, 0);
}

// Headless runs against the local server repeat frame for frame: the server answers in lockstep
// with the frames and every random value comes from the seed, so two runs with one seed write the
// same records (and the same log); another seed runs just as cleanly.
TEST_F(ClientSessionTest, TwoRunsWithOneSeedWriteTheSameRecords) {
    const fs::path run = folder / "run";
    const auto records = [&](const std::string& seed, const std::string& name) {
        fs::remove_all(run);
        const fs::path file = folder / name;
        const ProgramRun ran = Program("--headless --local --frames 800 --seed " + seed + " --records " + file.string() +
                                       " --run-folder " + run.string() + IntroScript());
        EXPECT_EQ(ran.exitCode, 0) << ran.err;
        std::vector<std::string> frames;
        std::ifstream in(file, std::ios::binary);
        for (std::string line; std::getline(in, line);) frames.push_back(std::move(line));
        return std::make_pair(frames, ran.err);
    };
    const auto [first, firstLog] = records("7", "first.jsonl");
    const auto [second, secondLog] = records("7", "second.jsonl");
    // The run's frames, then those of closing the connection.
    ASSERT_GT(first.size(), 800u);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t frame = 0; frame < first.size(); ++frame) {
        const std::string& a = first[frame];
        const std::string& b = second[frame];
        if (a == b) continue;
        const auto at = static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first - a.begin());
        const std::size_t from = at < 300 ? 0 : at - 300;
        FAIL() << "the records part at frame " << frame + 1 << ":\n" << a.substr(from, 500) << "\n---\n" << b.substr(from, 500);
    }
    EXPECT_EQ(firstLog, secondLog);
    EXPECT_NE(firstLog.find("Top screen is now Main screen"), std::string::npos);
    const auto [other, otherLog] = records("8", "other.jsonl");
    EXPECT_EQ(other.size(), first.size());
    EXPECT_NE(otherLog.find("Top screen is now Main screen"), std::string::npos) << otherLog;
}

// A screen scene missing from the catalogue ends the start-up, naming the screen; a step naming an
// object that is not there fails the run naming the path and the frame; a home that yields no game
// scene warps home and the run still reaches the main screen.
TEST_F(ClientSessionTest, HarderStartsSayWhatWentWrong) {
    const fs::path noLoadingScreen = PackedVariant("no-loading-screen", [](const fs::path& content) {
        EditJson(content / "bundles/screens/3d2c1b0a9f8e4d7c6b5a4938271605f1.json", [](boost::json::value& catalogue) {
            auto& references = catalogue.at("references").as_array();
            references.erase(std::remove_if(references.begin(), references.end(), [](const boost::json::value& entry) {
                return entry.at("name").as_string() == "tamrows::client::LoadingScreen";
            }), references.end());
        });
    });
    const fs::path noGameScene = PackedVariant("no-game-scene", [](const fs::path& content) {
        EditJson(content / "bundles/world_home/8c4e2f1a0b3d4c5e9f7a6b5c4d3e2f10.scene", [](boost::json::value& scene) {
            scene.at("objects").as_array()[0].as_object().erase("components");
        });
    });
    const std::string absent = Script("absent.json", testing::IntroSteps(testing::kHeadlessWidth, testing::kHeadlessHeight) +
                                                       R"(, {"frame": 650, "tap": "Screen controller/Main screen/Nowhere"})");
    struct Case {
        std::string arguments;
        int exitCode;
        std::vector<std::string> said;
    };
    const std::string run = " --run-folder " + (folder / "run").string();
    const std::vector<Case> cases = {
        {"--headless --local --frames 900 --package " + noLoadingScreen.string() + run, 1,
         {"UIScreen does not exist: LoadingScreen",
          "[Client] The run ended on an error dialog: Something went wrong: Please reload the game (after the error: UIScreen does not exist: LoadingScreen)"}},
        {"--headless --local --frames 900 --input-script " + absent + run, 1,
         {"Top screen is now Main screen",
          "[InputScript] TapOn: no active object with a rect at \"Screen controller/Main screen/Nowhere\" (frame 650)"}},
        {"--headless --local --frames 900 --package " + noGameScene.string() + run + IntroScript(), 0,
         {"Scene to load is invalid, warping home", "Top screen is now Main screen"}},
        {"--headless --local --frames 10 --input-script " + (folder / "none.json").string() + run, 1,
         {"[Client] The option --input-script names " + (folder / "none.json").string() + ", which does not exist"}},
    };
    for (const Case& c : cases) {
        const ProgramRun ran = Program(c.arguments);
        EXPECT_EQ(ran.exitCode, c.exitCode) << c.arguments << "\n" << ran.err;
        std::vector<std::string> errLines;
        std::string line;
        for (std::istringstream in(ran.err); std::getline(in, line);) errLines.push_back(line);
        EXPECT_EQ(FirstOutOfOrder(errLines, c.said), "") << c.arguments << "\n" << ran.err;
    }
}

// The mean colour of each of 4 × 4 cells of a picture (row 0 at the top), as 0 to 255 per channel.
using Cells = std::array<std::array<std::array<double, 3>, 4>, 4>;
// The mean colour of the w × h pixels from (left, top), counted from the top left.
std::array<double, 3> MeanOver(const engine::render::Texture::Decoded& picture, int left, int top, int w, int h) {
    std::array<double, 3> sum{};
    for (int y = 0; y < h; ++y) {
        const int fromBottom = picture.height - 1 - (top + y);
        for (int x = 0; x < w; ++x) {
            const std::size_t at = (static_cast<std::size_t>(fromBottom) * picture.width + left + x) * 4;
            for (int c = 0; c < 3; ++c) sum[c] += picture.rgba[at + c];
        }
    }
    for (int c = 0; c < 3; ++c) sum[c] /= (w * h);
    return sum;
}
Cells CellMeans(const engine::render::Texture::Decoded& picture) {
    Cells cells{};
    const int w = picture.width / 4, h = picture.height / 4;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) cells[row][col] = MeanOver(picture, col * w, row * h, w, h);
    }
    return cells;
}

engine::render::Texture::Decoded Picture(const fs::path& file) { return engine::render::Texture::DecodePng(ReadText(file)); }

// The script of both window runs below: the intro's taps end by frame 540; the frames after it
// leave its dim time to fade out. The start's bush tutorial ends at one of them; the research
// station tour after it holds the popup queue with its forced tap on the station until its skip
// button (shown a second into the step) is tapped. The short expedition's conversion screen, queued
// behind the tour, opens then: its OK is tapped until it has closed. The trip's five-second close
// timer ends some 700 to 900 frames in, so the taps come after that. The start's offer pop-up (the
// rationed starter offer) shows a few frames after the conversion screen has gone: its close
// button is tapped while it shows, up to kStartOffersClosed. All these taps name their button and
// are passed over while it is not shown, so none lands on the next pop-up or on the world.
constexpr int kStartOffersClosed = 1240;
std::string ClosingSteps() {
    std::string steps = testing::IntroSteps(testing::kWindowWidth, testing::kWindowHeight) +
                        R"(, {"frame": 900, "tap": "Screen controller/Tutorial/Skip"})";
    for (int frame = 1000; frame <= 1080; frame += 40)
        steps += R"(, {"frame": )" + std::to_string(frame) + R"(, "tap": "ResourceConversionScreen/Panel/Close", "ifShown": true})";
    for (int frame = 1010; frame <= kStartOffersClosed; frame += 10)
        steps += R"(, {"frame": )" + std::to_string(frame) + R"(, "tap": "SimpleOfferScreen/Window/Close", "ifShown": true})";
    return steps;
}
// A start time before the sample's clothing set runs: no set pop-up covers the main screen. Each
// run starts a fresh player in a folder of its own.
constexpr const char* kBeforeTheClothingSet = " --start-time 1690000000";
constexpr int kWindowRunFrames = 1450;
// The main screen's top band, (0.12, 0.16, 0.22), as 0 to 255 per channel.
constexpr std::array<double, 3> kTopBandColour{0.12 * 255, 0.16 * 255, 0.22 * 255};

// The window shows the main screen's top band in its colour right of its counters and the home's
// ground in its own below it.
TEST_F(ClientSessionTest, TheWindowShowsTheTopBandAndTheGround) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const fs::path home = folder / "home.png";
    const ProgramRun plain = Program("--window --local --frames " + std::to_string(kWindowRunFrames) + " --screenshot " +
                                     home.string() + kBeforeTheClothingSet + " --run-folder " + (folder / "run").string() +
                                     " --input-script " + Script("home.json", ClosingSteps()));
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_NE(plain.err.find("Top screen is now ResourceConversionScreen"), std::string::npos) << plain.err;
    const auto shot = Picture(home);
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    // The band's colour right of the last counter, in the band's middle rows.
    const std::array<double, 3> shownBand = MeanOver(shot, 940, 10, 300, 36);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(shownBand[c], kTopBandColour[c], 8) << "top band, channel " << c;
    // The home's ground in its floor colour (0.55, 0.7, 0.4), drawn by the terrain shader, where
    // the camera shows bare ground only: the start's tour has moved the view to the research
    // station (the middle), which leaves the ground left of the water bare: cell 1,1 up to the
    // shore and, below it, a patch left of the station.
    const std::array<double, 3> floor{0.55 * 255, 0.7 * 255, 0.4 * 255};
    const std::array<double, 3> shore = MeanOver(shot, 320, 180, 280, 180);
    const std::array<double, 3> patch = MeanOver(shot, 340, 300, 220, 100);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(shore[c], floor[c], 8) << "ground cell 1,1 up to the shore, channel " << c;
        EXPECT_NEAR(patch[c], floor[c], 8) << "ground left of the station, channel " << c;
    }
}

// With the quit dialog open, what lies outside its panel is dimmed to 0.6 of its colour: the same
// run's picture just before the Escape that opens it is the reference. The run is in process, so
// that it can take that picture (the back buffer still holds the last frame's drawing until the
// next frame presents it).
TEST_F(ClientSessionTest, TheBoxDimsWhatLiesOutsideItsPanel) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const fs::path before = folder / "before.png", boxed = folder / "box.png";
    constexpr std::uint64_t kEscapeFrame = kStartOffersClosed + 30;
    // Start-up (the local server answers on its own thread) and the box's scene load (the loader's
    // thread) take more frames on a busy machine: the Escape comes well after the main screen is
    // usually up and the start's offer pop-up has closed, and 180 frames leave the box room to
    // open and its backdrop to fade in.
    const std::string script = Script("box.json", ClosingSteps() + R"(, {"frame": )" + std::to_string(kEscapeFrame) +
                                                      R"(, "key": "Escape"})");
    const std::string arguments = "--window --local --frames " + std::to_string(kWindowRunFrames) + " --screenshot " +
                                  boxed.string() + kBeforeTheClothingSet + " --run-folder " + (folder / "run").string() +
                                  " --input-script " + script;
    std::vector<std::string> words;
    std::istringstream split(arguments);
    for (std::string word; split >> word;) words.push_back(word);
    const std::vector<std::string_view> views(words.begin(), words.end());
    const ClientCommandLine line = ParseClientCommandLine(views);
    ASSERT_EQ(line.error, "");
    std::set<std::string> tops;
    std::string beforeFailure = "not taken", topBefore;
    const ClientRunResult ran = ClientApp::Run(line.options, [&](engine::host::Host& host) {
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            tops.insert(TopName());
            if (host.Frame() != kEscapeFrame - 1) return;
            topBefore = TopName();
            auto* device = dynamic_cast<engine::window::GlDevice*>(&host.GraphicsDevice());
            if (device == nullptr) return;
            try {
                device->Screenshot(before.string());
                beforeFailure.clear();
            } catch (const std::exception& error) {
                beforeFailure = error.what();
            }
        });
    });
    ASSERT_EQ(ran.exitCode, 0) << ran.failure;
    ASSERT_EQ(beforeFailure, "");
    ASSERT_EQ(topBefore, "Main screen") << "the start's pop-ups, its offer's among them, have closed before the Escape";
    ASSERT_TRUE(tops.contains("MessageBoxPopup"));
    // The reference is the drawn frame, not a cleared buffer: the top band shows in its colour.
    const auto reference = Picture(before);
    const std::array<double, 3> shownBand = MeanOver(reference, 940, 10, 300, 36);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(shownBand[c], kTopBandColour[c], 8) << "top band, channel " << c;
    const Cells plainCells = CellMeans(reference), boxCells = CellMeans(Picture(boxed));
    // The panel lies in the middle two rows and columns; every other cell is dimmed by the backdrop.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            if ((row == 1 || row == 2) && (col == 1 || col == 2)) continue;
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(boxCells[row][col][c], 0.6 * plainCells[row][col][c], 8) << "cell " << row << "," << col << ", channel " << c;
        }
    }
}

// The local-play script runs the client in a window and leaves its last frame; without a display
// it opens one of its own.
TEST_F(ClientSessionTest, TheRunLocalScriptRunsTheWindowAndLeavesItsScreenshot) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const fs::path run = folder / "run";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY TAMROWS_SKIP_BUILD=1 TAMROWS_BUILD_DIR=" +
                                std::string(TAMROWS_BUILD_DIR) + " TAMROWS_RUN_FOLDER=" + run.string() + " bash " +
                                std::string(TAMROWS_SOURCE_ROOT) + "/scripts/run-local.sh --frames 600" +
                                IntroScript(testing::kWindowWidth, testing::kWindowHeight) + " >" +
                                (folder / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << ReadText(folder / "out.txt");
    ASSERT_TRUE(fs::exists(run / "screenshot.png")) << ReadText(folder / "out.txt");
    EXPECT_EQ(Picture(run / "screenshot.png").width, 1280);
}

// A tap on a world object of the sample home opens that object's screen: the camera is centred on
// the object (the intro may leave it elsewhere), a first run finds where the camera shows its body
// (a little above its body), a second run on a fresh folder of its own taps there. An object the scene does not register never
// spawns and takes no tap; one the camera cannot bring into view, or one that another object's tap
// box covers, takes none either. Every text the opened screen draws is the sample locale's: none
// reads "???" (a key the locale lacks) or "No localization" (a label nothing fills).
TEST_F(ClientSessionTest, ATapOnEachSampleHomeObjectOpensItsScreen) {
    struct Case {
        std::string object;
        std::string screen;
        // How far above its foot the tap lands: the order board stands lower than a unit.
        float above = 1.0f;
    };
    const std::vector<Case> cases{{"Workshop 7", "CraftScreen2"},          {"Workshop 57", "CraftScreen2"},
                                  {"Hearth 9", "FuelCraftScreen"},         {"Mansion", "MansionScreen"},
                                  {"Power station 15", "PowerStationScreen"}, {"Trader 17", "TraderScreen"},
                                  {"Research station 14", "ResearchStationScreen"}, {"Plane 24", "PlaneScreen"},
                                  {"Order board 26", "OrderboardScreen", 0.4f},
                                  {"Farm field 45", "CollectFarmToolScreen"}, {"Flower bed 49", "CollectFarmToolScreen"},
                                  {"Roulette 59", "RouletteScreen"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        engine::math::Vector3 body{};
        bool seen = false;
        std::string top;
        // The frames come after the start's pop-ups (the tailor's, the first meeting with Mira, the
        // daily bonus and the start award, which the runs close) have left the main screen free.
        const auto centre = [&](engine::host::Host& host) {
            const std::uint64_t frame = host.Frame();
            if (frame == 990) top = TopName();
            if (frame != 800 && frame != 910) return;
            const engine::view::Camera* camera = SceneUtils::WorldCamera();
            const WorldController* world = WorldController::Instance();
            const GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
            if (camera == nullptr || scene == nullptr) return;
            for (EntityController* entity : scene->GetEntitiesRaw<EntityController>(true)) {
                if (entity->Owner().name != c.object) continue;
                if (frame == 800) {
                    entity->CentrifyCamera();
                } else {
                    body = camera->WorldToScreen(entity->Owner().Position() + engine::math::Vector3{0, c.above, 0});
                    seen = true;
                }
            }
        };
        // Both runs are a first start on a fresh folder, so that both play the intro alike (a run on
        // the folder of an earlier one plays none, and its popups differ).
        std::string fresh = c.object;
        std::replace(fresh.begin(), fresh.end(), ' ', '-');
        ClientOptions locate = LocalRun(920);
        locate.runFolder = (folder / ("locate-" + fresh)).string();
        const ClientRunResult located = Run(locate, centre);
        ASSERT_EQ(located.exitCode, 0) << located.failure;
        ASSERT_TRUE(seen);
        ClientOptions options = LocalRun(1000);
        options.runFolder = (folder / ("tap-" + fresh)).string();
        options.inputScript = Script("tap.json", R"({"frame": 920, "tapAt": [)" + std::to_string(static_cast<int>(body.x)) +
                                                     ", " + std::to_string(static_cast<int>(body.y)) + "]}");
        options.dumpFrame = 990;
        std::string record;
        const ClientRunResult run = Run(options, [&](engine::host::Host& host) {
            if (host.Frame() == 0) host.SetDumpSink([&record](const std::string& json) { record = json; });
            centre(host);
        });
        ASSERT_EQ(run.exitCode, 0) << run.failure;
        EXPECT_EQ(top, c.screen);
        ASSERT_FALSE(record.empty());
        std::set<std::string> unreadable;
        const boost::json::value frame = boost::json::parse(record);
        for (const boost::json::value& entry : frame.at("draws").as_array()) {
            const boost::json::object& d = entry.as_object();
            if (d.at("kind").as_string() != "ui" || !Text(d, "object").starts_with(c.screen + "/")) continue;
            const std::string text = Text(d, "text");
            if (text.find("???") != std::string::npos || text == "No localization") unreadable.insert(Text(d, "object") + ": " + text);
        }
        EXPECT_TRUE(unreadable.empty()) << ::testing::PrintToString(unreadable);
    }
}

// The sample's objects carry what their files author. At home: the plane's three clips, the order
// board's four sprites (its plates show the one of each order the board holds) and the cat bed's
// placement, with which the bed stands once the placement has a progress record. In the lagoon's
// scene, read as the client reads it over the loaded configs: the gated chest's gate node and its
// two messages in the sample locale, and the reef's prerequisite, each the node the lagoon's
// scene config puts before that obstacle.
TEST_F(ClientSessionTest, TheSampleObjectsCarryTheirAuthoredFields) {
    std::int64_t mainFrame = -1;
    std::shared_ptr<modules::Advertisement::Update> adsUpdate;
    std::vector<std::string> clips, sprites;
    std::set<const engine::render::Sprite*> shownPlates;
    std::vector<const engine::render::Sprite*> boardSprites;
    std::string bedPlacement, bedBefore, bedAfter, gate, reef, lagoonGate, lagoonCoral, locked, opened;
    const auto bedState = [](const GameScene& scene) {
        for (const GameSceneReference& reference : scene.entities) {
            const EntityController* entity = reference.target.Get();
            if (entity != nullptr && entity->Owner().name == "Cat bed 27")
                return std::to_string(static_cast<std::int32_t>(entity->spawnState()));
        }
        return std::string("missing");
    };
    const ClientRunResult result = Run(LocalRun(820), [&](engine::host::Host& host) {
        const WorldController* world = WorldController::Instance();
        const GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
        if (mainFrame < 0 && (TopName() != "Main screen" || scene == nullptr)) return;
        const std::int64_t frame = static_cast<std::int64_t>(host.Frame());
        if (mainFrame < 0) {
            mainFrame = frame;
            for (EntityController* entity : scene->GetEntitiesRaw<EntityController>(true)) {
                if (const auto* plane = entity->Owner().Get<PlaneEntityBehaviour>()) {
                    for (const auto& clip : {plane->idle, plane->sendPlane, plane->arrivePlane})
                        clips.push_back(clip ? clip->name : std::string("none"));
                }
                if (const auto* board = entity->Owner().Get<OrderboardEntityBehaviour>()) {
                    boardSprites = {board->orderNormal.get(), board->orderNormalDone.get(), board->orderSpecial.get(),
                                    board->orderSpecialDone.get()};
                    for (const auto& plate : board->orderPlates) {
                        if (plate.Get() != nullptr && plate->Owner().ActiveInHierarchy()) shownPlates.insert(plate->sprite);
                    }
                }
                if (const auto* bed = entity->Owner().Get<CatBedEntityBehaviour>()) {
                    bedPlacement = bed->placement ? bed->placement->assetName : "none";
                    if (bed->placement) {
                        adsUpdate = std::make_shared<modules::Advertisement::Update>();
                        adsUpdate->placements = {bed->placement.Get()};
                        adsUpdate->initial = true;
                    }
                }
            }
            bedBefore = bedState(*scene);
            // The placement gets its record, as the advertisement placements' start gives it.
            if (adsUpdate) korv::RequestClientExtensions::Run(*adsUpdate);

            // The lagoon's chest and reef components as the lagoon's file authors them, each read
            // alone on an inactive object (the whole scene would join the running world).
            const fs::path file = fs::path(TAMROWS_SOURCE_CONTENT_DIR) / "bundles/world_lagoon/8c4e2f1a0b3d4c5e9f7a6b5c4d3e2f11.scene";
            boost::json::array objects;
            const boost::json::value authored = boost::json::parse(ReadText(file));
            std::vector<const boost::json::object*> pending{&authored.as_object()};
            while (!pending.empty()) {
                const boost::json::object& object = *pending.back();
                pending.pop_back();
                for (const char* list : {"objects", "children"}) {
                    if (const boost::json::value* children = object.if_contains(list))
                        for (const boost::json::value& child : children->as_array()) pending.push_back(&child.as_object());
                }
                const boost::json::value* components = object.if_contains("components");
                for (const boost::json::value& component : components != nullptr ? components->as_array() : boost::json::array()) {
                    const boost::json::string& type = component.at("type").as_string();
                    if (type != "ChestEntityBehaviour" && type != "AreaObstacleModifier") continue;
                    objects.push_back(boost::json::object{{"id", objects.size() * 2 + 1}, {"name", object.at("name")}, {"active", false},
                                                          {"components", boost::json::array{component}}});
                }
            }
            engine::core::ObjectTable table;
            const auto lagoon = engine::content::ReadTree(host.Types(), boost::json::serialize(boost::json::object{{"objects", objects}}),
                                                          file.filename().string(), table);
            ASSERT_EQ(lagoon.roots.size(), 2u);
            const auto name = [](const std::shared_ptr<configs::ExpeditionNode>& node) { return node ? node->id() : std::string("none"); };
            for (const engine::core::SceneObject* root : lagoon.roots) {
                if (const auto* chest = root->Get<ChestEntityBehaviour>()) {
                    gate = name(chest->gateNode.Get());
                    locked = chest->message.ToString();
                    opened = chest->openedMessage.ToString();
                }
                if (const auto* area = root->Get<AreaObstacleModifier>()) reef = name(area->prerequisite.Get());
            }
            const auto config = configs::GameData::Get<configs::SceneData>(static_cast<korv::ItemId>(12295), false);
            for (const configs::SceneObstacleExtraData& extra : config ? config->obstacleExtras : std::vector<configs::SceneObstacleExtraData>{}) {
                if (extra.id == static_cast<SceneId>(6)) lagoonGate = name(extra.prerequisite);
                if (extra.id == static_cast<SceneId>(5)) lagoonCoral = name(extra.prerequisite);
            }
        }
        if (frame == mainFrame + 60) {
            // The placements' update event is the advertisement system's; the bed refreshes on it.
            for (CatBedEntityBehaviour* bed : scene->GetEntitiesRaw<CatBedEntityBehaviour>(true)) bed->Refresh();
        }
        if (frame == mainFrame + 90) bedAfter = bedState(*scene);
    });
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    ASSERT_GE(mainFrame, 0);
    EXPECT_EQ(clips, (std::vector<std::string>{"plane idle", "plane send", "plane arrive"}));
    ASSERT_EQ(boardSprites.size(), 4u);
    EXPECT_EQ(std::set<const engine::render::Sprite*>(boardSprites.begin(), boardSprites.end()).size(), 4u) << "four sprites, none missing";
    EXPECT_FALSE(boardSprites[0] == nullptr);
    EXPECT_FALSE(shownPlates.empty()) << "the start's orders show on the board";
    for (const engine::render::Sprite* shown : shownPlates)
        EXPECT_NE(std::find(boardSprites.begin(), boardSprites.end(), shown), boardSprites.end()) << "a plate shows one of the four";
    EXPECT_EQ(bedPlacement, "CatBedAds");
    EXPECT_EQ(bedBefore, std::to_string(static_cast<std::int32_t>(ObjectSpawnState::Spawned)))
        << "the placements' start gave the record: the bed is there";
    EXPECT_EQ(bedAfter, std::to_string(static_cast<std::int32_t>(ObjectSpawnState::Spawned)));
    EXPECT_EQ(gate, "00003008.3");
    EXPECT_EQ(gate, lagoonGate) << "the chest's gate is the scene config's prerequisite of entity 6";
    EXPECT_EQ(reef, lagoonCoral) << "the reef's prerequisite is the scene config's prerequisite of the coral inside it";
    EXPECT_EQ(locked, "Clear the reeds to open this chest");
    EXPECT_EQ(opened, "This chest is already open");
    EXPECT_EQ(result.desyncs, 0);
}

}  // namespace
}  // namespace tamrows::client
