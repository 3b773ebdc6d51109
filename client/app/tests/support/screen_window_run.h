#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/app/client_app.h"
#include "client/app/tests/support/start_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/hud/main_screen.h"
#include "engine/host/host.h"
#include "engine/render/texture.h"
#include "engine/window/window_platform.h"

// A run of the client in its window over the packed sample that opens one screen over the home
// once the main screen is free, keeps it a second and reads what it draws.
namespace tamrows::client::testing {

// The screen T when it is on top and fully open: its object; else null.
template <class T>
engine::core::SceneObject* TopScreen() {
    T* screen = ScreenController::Current<T>();
    return screen != nullptr && screen->state() == UIScreen<>::State::Normal ? &screen->Owner() : nullptr;
}

// A test of one screen per parameter, with a temporary folder (named after `prefix`) for the run.
class ScreenWindowTest : public ::testing::TestWithParam<std::size_t> {
protected:
    explicit ScreenWindowTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix_ + "-XXXXXX")).string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;

private:
    std::string prefix_;
};

// What the run gave: its result, whether the screen was asked for, the frame it showed in (0:
// never) and every text drawn under it.
struct ScreenWindowRun {
    ClientRunResult result;
    bool opened = false;
    std::uint64_t shownAt = 0;
    std::set<std::string> drawn;
};

// The options of a client run in a 1280 x 720 window over local play, at the tests' fixed start
// time, keeping its files in `runFolder`.
inline ClientOptions LocalWindowOptions(const std::filesystem::path& runFolder) {
    ClientOptions options;
    options.window = options.local = true;
    options.runFolder = runFolder.string();
    options.startTime = 1690000000;
    options.screenWidth = 1280;
    options.screenHeight = 720;
    options.screenGiven = true;
    return options;
}

// A first, headless start of the client program `client` over `runFolder` (a program of its own:
// one client per process), which stores the local player and plays its intro, so that a window run
// after it is a later session.
inline void StartOnceHeadless(const std::string& client, const std::filesystem::path& runFolder) {
    const std::string firstStart = client + " --headless --local --frames 300 --start-time 1690000000" +
                                   " --run-folder " + runFolder.string() + " >/dev/null 2>&1";
    (void)std::system(firstStart.c_str());
}

// Runs the client in a 1280 x 720 window with the screenshot `shot`; `open` asks for the screen
// once the main screen is free (the short trip's conversion screen closed, or never come) and
// answers whether it did (false: asked again next frame); `shown` is the object the screen's texts
// are under once it is open (null until then). `startTime` (Unix seconds) moves the run's clock
// from the tests' fixed start time, for a later session over a run folder started before.
// `untilOpened`, when given, runs every frame until the screen is asked for, after the start's
// pop-ups are closed (for a pop-up of the run's own that the test closes first).
inline ScreenWindowRun RunScreenInWindow(const std::filesystem::path& folder, const std::filesystem::path& shot,
                                         const std::function<bool()>& open,
                                         const std::function<engine::core::SceneObject*()>& shown,
                                         std::optional<std::int64_t> startTime = std::nullopt,
                                         const std::function<void()>& untilOpened = {}) {
    ClientOptions options = LocalWindowOptions(folder / "run");
    if (startTime) options.startTime = startTime;
    // A cap only: the run quits a second of frames after the screen is up.
    options.frames = 4000;
    options.screenshot = shot.string();

    ScreenWindowRun run;
    std::uint64_t frame = 0, mainFreeAt = 0;
    bool conversionClosed = false;
    run.result = ClientApp::Run(options, [&](engine::host::Host& host) {
        // The screen opens over the home the start leaves, without the research station tour.
        HoldResearchTour(host);
        host.Attach(engine::loop::Phase::Clocks, [&] { ++frame; });
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            // Until the screen is asked for: once open, the screen under test may be one that the
            // start's pop-ups include (the relation meeting), which must stay.
            if (!run.opened) {
                CloseStartPopup();
                if (untilOpened) untilOpened();
            }
            if (CloseConversionScreen()) conversionClosed = true;
            if (run.opened) {
                if (run.shownAt == 0 && shown() != nullptr) run.shownAt = frame;
                return;
            }
            auto* main = ScreenController::Current<MainScreen>();
            if (main == nullptr || main->state() != UIScreen<>::State::Normal) return;
            if (mainFreeAt == 0) mainFreeAt = frame;
            // The conversion screen comes some 700 to 900 frames in; a slow start may bring it later.
            if (!conversionClosed && frame < mainFreeAt + 1200) return;
            // The start's offer pop-up shows once the conversion screen has gone (closed above).
            if (StartOfferBatchPending() && frame < mainFreeAt + 1500) return;
            run.opened = open();
        });
        host.Attach(engine::loop::Phase::EndOfFrame, [&] {
            if (run.shownAt == 0 || frame != run.shownAt + 60) return;
            if (engine::core::SceneObject* root = shown()) {
                for (LText* label : root->FindAllInChildren<LText>(false)) run.drawn.insert(label->RawText());
            }
            host.Loop().app.Quit();
        });
    });
    return run;
}

// Every text the run drew is resolved (none reads "???" or says a localization is missing), each
// of `texts` is drawn, and the screenshot is the window's width; with the environment variable
// `keep` naming a folder, the picture is copied there for a look at it.
inline void ExpectScreenDrawn(const ScreenWindowRun& run, const std::vector<std::string>& texts, const std::filesystem::path& shot,
                              const char* keep) {
    for (const std::string& text : run.drawn) {
        EXPECT_EQ(text.find("???"), std::string::npos) << text;
        EXPECT_EQ(text.find("localization"), std::string::npos) << text;
    }
    for (const std::string& text : texts) {
        EXPECT_TRUE(std::any_of(run.drawn.begin(), run.drawn.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; }))
            << "no text shows " << text;
    }
    std::ifstream in(shot, std::ios::binary);
    const auto picture = engine::render::Texture::DecodePng(std::string{std::istreambuf_iterator<char>(in), {}});
    EXPECT_EQ(picture.width, 1280);
    if (const char* folder = std::getenv(keep)) {
        std::filesystem::copy_file(shot, std::filesystem::path(folder) / shot.filename(), std::filesystem::copy_options::overwrite_existing);
    }
}

// Runs the client with the screen `name` (its screenshot `name`.png in `folder`) and expects it to
// come and draw `texts` resolved (ExpectScreenDrawn, `keep` as there).
inline void ExpectScreenOpens(const std::filesystem::path& folder, const std::string& name, const std::function<bool()>& open,
                              const std::function<engine::core::SceneObject*()>& shown, const std::vector<std::string>& texts,
                              const char* keep) {
    const std::filesystem::path shot = folder / (name + ".png");
    const ScreenWindowRun run = RunScreenInWindow(folder, shot, open, shown);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the screen never came";
    ExpectScreenDrawn(run, texts, shot, keep);
}

// One screen of a window test: its name (the screenshot's), how to open it (false: not yet, asked
// again next frame), the object its texts are under once it is open (null until then) and texts it
// must show.
struct ScreenCase {
    std::string name;
    std::function<bool()> open;
    std::function<engine::core::SceneObject*()> shown;
    std::vector<std::string> texts;
};

// Runs the case (ExpectScreenOpens, `keep` as there); skips the test without a display.
inline void RunScreenCase(const ScreenCase& c, const std::filesystem::path& folder, const char* keep) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    ExpectScreenOpens(folder, c.name, c.open, c.shown, c.texts, keep);
}

}  // namespace tamrows::client::testing
