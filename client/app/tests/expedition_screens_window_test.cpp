// The collection and task-action screens of the sample's lagoon trip, opened in the client's
// window from the packed sample over the home (the lagoon's chests and exercises are not on the
// home scene: the rows show what is still missing, and the timers the record's end time).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/app/client_app.h"
#include "client/app/tests/support/start_screens.h"
#include "client/features/expeditions/behaviours/expedition_collection_behaviour.h"
#include "client/features/expeditions/behaviours/expedition_task_action.h"
#include "client/features/expeditions/screens/collection_screen.h"
#include "client/features/expeditions/screens/task_action_screen.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/hud/main_screen.h"
#include "engine/host/host.h"
#include "engine/render/texture.h"
#include "engine/window/window_platform.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;

// The sample lagoon trip's node of kind T named `name`.
template <class T>
std::shared_ptr<T> LagoonNode(const std::string& name) {
    for (const auto& expedition : configs::GameData::All<configs::ExpeditionData>()) {
        if (expedition == nullptr || expedition->assetName != "LagoonTrip") continue;
        for (const auto& node : expedition->elements) {
            if (auto typed = std::dynamic_pointer_cast<T>(node); typed != nullptr && typed->name() == name) return typed;
        }
    }
    return nullptr;
}

// A record whose end time is half an hour away.
std::shared_ptr<configs::ExpeditionNodeProgress> HalfAnHourLeft() {
    auto record = std::make_shared<configs::ExpeditionNodeProgress>();
    record->t = korv::Timestamp::Now() + korv::Duration::Minutes(30);
    return record;
}

// One screen to open, the object its texts are under once it is open (null until then) and texts
// it must show.
struct Case {
    std::string name;
    std::function<void()> open;
    std::function<engine::core::SceneObject*()> shown;
    std::vector<std::string> texts;
};

template <class T>
engine::core::SceneObject* TopScreen() {
    T* screen = ScreenController::Current<T>();
    return screen != nullptr && screen->state() == UIScreen<>::State::Normal ? &screen->Owner() : nullptr;
}

// The behaviours the screens show live as long as the run.
std::shared_ptr<ExpeditionBehaviour> shownBehaviour;

std::vector<Case> Cases() {
    return {
        {"collection_screen",
         [] {
             auto collection = std::make_shared<ExpeditionCollectionBehaviour>(LagoonNode<configs::ENodeCollection>("LagoonTreasures"));
             collection->setProgress(HalfAnHourLeft());
             shownBehaviour = collection;
             (void)CollectionScreen::Show(collection);
         },
         TopScreen<CollectionScreen>, {"Lagoon treasures", "Missing", "Reward", "Close"}},
        {"task_action_screen",
         [] {
             auto tasks = std::make_shared<ExpeditionTaskAction>(LagoonNode<configs::ENodeTaskAction>("LagoonTasks"));
             tasks->setProgress(HalfAnHourLeft());
             shownBehaviour = tasks;
             (void)TaskActionScreen::Show(tasks);
         },
         TopScreen<TaskActionScreen>, {"Stock the camp", "Stack three planks", "Stack two bricks", "Tasks done", "Close"}},
    };
}

class ExpeditionScreensWindowTest : public ::testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "expedition-screens-window-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        shownBehaviour.reset();
        fs::remove_all(folder);
    }
    fs::path folder;
};

// The screen opens from the packed sample once the main screen is free, stays a second, and
// every text it draws is resolved: none reads "???" or says a localization is missing.
TEST_P(ExpeditionScreensWindowTest, TheScreenOpensOverTheHomeWithItsTextsResolved) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const Case c = Cases().at(GetParam());
    const fs::path shot = folder / (c.name + ".png");
    ClientOptions options;
    options.window = options.local = true;
    options.frames = 4000;
    options.screenshot = shot.string();
    options.runFolder = (folder / "run").string();
    options.startTime = 1690000000;
    options.screenWidth = 1280;
    options.screenHeight = 720;
    options.screenGiven = true;

    std::uint64_t frame = 0, mainFreeAt = 0, shownAt = 0;
    bool conversionClosed = false, opened = false;
    std::set<std::string> drawn;
    const ClientRunResult result = ClientApp::Run(options, [&](engine::host::Host& host) {
        host.Attach(engine::loop::Phase::Clocks, [&] { ++frame; });
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            testing::CloseStartPopup();
            if (testing::CloseConversionScreen()) conversionClosed = true;
            if (opened) {
                if (shownAt == 0 && c.shown() != nullptr) shownAt = frame;
                return;
            }
            auto* main = ScreenController::Current<MainScreen>();
            if (main == nullptr || main->state() != UIScreen<>::State::Normal) return;
            if (mainFreeAt == 0) mainFreeAt = frame;
            // The conversion screen comes some 700 to 900 frames in; a slow start may bring it later.
            if (!conversionClosed && frame < mainFreeAt + 1200) return;
            c.open();
            opened = true;
        });
        host.Attach(engine::loop::Phase::EndOfFrame, [&] {
            if (shownAt == 0 || frame != shownAt + 60) return;
            if (engine::core::SceneObject* root = c.shown()) {
                for (LText* label : root->FindAllInChildren<LText>(false)) drawn.insert(label->RawText());
            }
            host.Loop().app.Quit();
        });
    });
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    ASSERT_TRUE(opened) << "the main screen never came";
    ASSERT_NE(shownAt, 0u) << "the screen never came";
    for (const std::string& text : drawn) {
        EXPECT_EQ(text.find("???"), std::string::npos) << text;
        EXPECT_EQ(text.find("localization"), std::string::npos) << text;
    }
    for (const std::string& text : c.texts) {
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; }))
            << "no text shows " << text;
    }
    std::ifstream in(shot, std::ios::binary);
    const auto picture = engine::render::Texture::DecodePng(std::string{std::istreambuf_iterator<char>(in), {}});
    EXPECT_EQ(picture.width, 1280);
    // TAMROWS_EXPEDITION_SCREENS_SCREENSHOTS names a folder to keep the pictures in, for a look at them.
    if (const char* keep = std::getenv("TAMROWS_EXPEDITION_SCREENS_SCREENSHOTS")) {
        fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ExpeditionScreensWindowTest, ::testing::Range<std::size_t>(0, 2),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return Cases().at(info.param).name; });

}  // namespace
}  // namespace tamrows::client
