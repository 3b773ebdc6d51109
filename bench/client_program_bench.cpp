#include <benchmark/benchmark.h>

#include <zip.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "client/app/client_app.h"
#include "client/app/client_options.h"
#include "client/gui/core/main_screen.h"
#include "client/gui/core/screen_controller.h"
#include "client/startup/initialization.h"
#include "engine/host/host.h"
#include "client/app/tests/support/start_screens.h"
#include "engine/platform/tests/support/temp_folder.h"
#include "engine/render/command_list.h"
#include "engine/window/gl_device.h"
#include "engine/window/window_platform.h"

// What a player waits for: the client program's start to its main screen, and a frame of the
// sample home in a window, each beside the same program or window doing only what any start or
// frame must.
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tamrows::client::ClientApp;
using tamrows::client::ClientOptions;
using tamrows::client::Initialization;
using tamrows::client::InitializationState;
using TempFolder = engine::platform::test_support::TempFolder;

bool MainScreenOnTop() {
    if (Initialization::state != InitializationState::Normal) return false;
    auto* controller = tamrows::client::ScreenController::Instance();
    return controller != nullptr && dynamic_cast<tamrows::client::IMainScreen*>(controller->GetTopScreen()) != nullptr;
}

ClientOptions LocalRun(const fs::path& runFolder, std::uint64_t frames) {
    ClientOptions options;
    options.headless = options.local = true;
    options.frames = frames;
    options.framesGiven = true;
    options.runFolder = runFolder.string();
    return options;
}

// A copy of the sample package whose boot scene holds only its root object: the client starts on
// it as on the real one, with nothing of ours to load.
struct EmptyBootPackage {
    TempFolder folder;
    EmptyBootPackage() {
        fs::copy(ClientOptions::DefaultPackageFolder(), folder.path, fs::copy_options::recursive);
        const std::string archive = folder / "resources.zip";
        int error = 0;
        zip_t* zip = zip_open(archive.c_str(), 0, &error);
        if (zip == nullptr) throw std::runtime_error("cannot open " + archive);
        static const char kEmpty[] = R"({"objects": [{"id": 1, "name": "Boot", "active": true}]})";
        zip_source_t* source = zip_source_buffer(zip, kEmpty, sizeof kEmpty - 1, 0);
        if (source == nullptr || zip_file_add(zip, "Scenes/Boot.scene", source, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            zip_discard(zip);
            throw std::runtime_error("cannot write the empty boot scene into " + archive);
        }
        if (zip_close(zip) != 0) throw std::runtime_error("cannot write " + archive);
    }
};

// The seconds from the program's start to the first frame at which `reached` holds, the run then
// quitting; none when the run ended before. The first start's intro is skipped as soon as it shows.
std::optional<double> SecondsUntil(const ClientOptions& options, bool (*reached)()) {
    const Clock::time_point start = Clock::now();
    std::optional<double> seconds;
    ClientApp::Run(options, tamrows::client::testing::ClosingTheIntro([&](engine::host::Host& host) {
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            if (seconds || !reached()) return;
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            host.Loop().app.Quit();
        });
    }));
    return seconds;
}

// The client program headless on virtual time, local play, from its start to the first frame with
// the main screen on top.
void BM_ClientStartToMainScreen(benchmark::State& state) {
    for (auto _ : state) {
        TempFolder run;
        const std::optional<double> seconds = SecondsUntil(LocalRun(run.path, 5000), &MainScreenOnTop);
        if (!seconds) return state.SkipWithError("the main screen never came on top");
        state.SetIterationTime(*seconds);
    }
}
BENCHMARK(BM_ClientStartToMainScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// ...against the same program on an empty boot scene, to its first frame: the host, the adapters
// and the kernel's start, without what our loading adds.
void BM_ClientStartEmptyBoot(benchmark::State& state) {
    const EmptyBootPackage package;
    for (auto _ : state) {
        TempFolder run;
        ClientOptions options = LocalRun(run.path, 5000);
        options.packageFolder = package.folder.path;
        const std::optional<double> seconds = SecondsUntil(options, [] { return true; });
        if (!seconds) return state.SkipWithError("the program with an empty boot scene drew no frame");
        state.SetIterationTime(*seconds);
    }
}
BENCHMARK(BM_ClientStartEmptyBoot)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kSettleFrames = 30, kMeasuredFrames = 120;

// A frame of the sample home in the client's window (local play, no vsync, unpaced), averaged over
// 120 frames once the main screen has been on top for 30.
void BM_ClientHomeFrameInWindow(benchmark::State& state) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) return state.SkipWithError(("no display: " + why).c_str());
    for (auto _ : state) {
        TempFolder run;
        ClientOptions options = LocalRun(run.path, 20000);
        options.headless = false;
        options.window = true;
        options.vsync = false;
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        int onTop = 0;
        Clock::time_point first;
        std::optional<double> frame;
        ClientApp::Run(options, tamrows::client::testing::ClosingTheIntro([&](engine::host::Host& host) {
            // The start's screens close as a player's taps would, and the research station tour,
            // which holds the popup queue and every input until its forced tap, is held back: else
            // the main screen never comes on top and the run goes on to its frame limit.
            tamrows::client::testing::HoldResearchTour(host);
            host.Attach(engine::loop::Phase::FrameHooks, [&] {
                host.Loop().app.targetFrameRate = -1;
                tamrows::client::testing::SkipStartTutorial();
                tamrows::client::testing::CloseStartPopup();
                tamrows::client::testing::CloseConversionScreen();
                if (frame || !MainScreenOnTop()) return;
                if (++onTop == kSettleFrames) first = Clock::now();
                if (onTop == kSettleFrames + kMeasuredFrames) {
                    frame = std::chrono::duration<double>(Clock::now() - first).count() / kMeasuredFrames;
                    host.Loop().app.Quit();
                }
            });
        }));
        if (!frame) return state.SkipWithError("the main screen never came on top in the window");
        state.SetIterationTime(*frame);
    }
}
BENCHMARK(BM_ClientHomeFrameInWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// ...against a frame of a window of the same size through the same device that only clears it.
void BM_WindowClearOnlyFrame(benchmark::State& state) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) return state.SkipWithError(("no display: " + why).c_str());
    engine::window::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    engine::window::WindowPlatform window(options);
    engine::window::GlDevice device(window);
    engine::render::CommandList clear("clear");
    clear.Clear(true, true, true, {0, 0, 0, 1}, 1, 0);
    std::uint64_t frame = 0;
    for (auto _ : state) {
        device.BeginFrame(frame++);
        device.Execute(clear, nullptr);
        device.EndFrame();
    }
    device.BeginFrame(frame);
}
BENCHMARK(BM_WindowClearOnlyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: client_start_to_main_screen BM_ClientStartToMainScreen/iterations:1/manual_time BM_ClientStartEmptyBoot/iterations:1/manual_time - time
// pair: client_home_frame_window BM_ClientHomeFrameInWindow/iterations:1/manual_time BM_WindowClearOnlyFrame - time
