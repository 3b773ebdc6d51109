#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <typeinfo>
#include <vector>

#include "client/app/client_app.h"
#include "client/app/tests/support/start_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/world/world_controller.h"
#include "engine/core/object_table.h"
#include "engine/host/host.h"

namespace {

namespace fs = std::filesystem;

// Whether the component is one of the client's (any type of the game's namespace), not the engine's.
bool ClientComponent(const engine::core::Component& component) {
    return std::strstr(typeid(component).name(), "tamrows") != nullptr;
}

// A headless local client run of the packed sample: once the home is loaded and the main screen has
// been on top for two seconds, `state` times single frames (with every client component disabled
// first when `bare`), then the run quits.
void RunSessionFrames(benchmark::State& state, bool bare) {
    std::string pattern = (fs::temp_directory_path() / "session-bench-XXXXXX").string();
    const fs::path folder = ::mkdtemp(pattern.data()) ? pattern : std::string();
    tamrows::client::ClientOptions options;
    options.headless = options.local = true;
    options.frames = 2'000'000;
    options.runFolder = (folder / "run").string();
    options.idleWait = false;
    bool measured = false;
    const tamrows::client::ClientRunResult result = tamrows::client::ClientApp::Run(options, [&](engine::host::Host& host) {
        // The first start's intro and the start's clothing-set pop-up are closed as they show.
        host.Attach(engine::loop::Phase::FrameHooks, [] { tamrows::client::testing::CloseStartPopup(); });
        // The sample's research station tour would hold a forced tap over the home for good: the
        // frames at rest are the home's without a tutorial running.
        tamrows::client::testing::HoldResearchTour(host);
        std::uint64_t restFrom = 0;
        host.RunUntil(
            [&] {
                const auto* screens = tamrows::client::ScreenController::Instance();
                const auto* world = tamrows::client::WorldController::Instance();
                const bool atRest = screens != nullptr && screens->currentTopScreen() != nullptr &&
                                    screens->currentTopScreen()->Owner().name == "Main screen" && world != nullptr &&
                                    world->currentScene() != nullptr;
                if (!atRest) return false;
                if (restFrom == 0) restFrom = host.Frame();
                return host.Frame() >= restFrom + 120;
            },
            20'000, "the main screen at rest on the home");
        if (bare) {
            for (const engine::core::SceneHandle scene : host.Table().Scenes()) {
                for (engine::core::SceneObject* root : host.Table().Roots(scene)) {
                    std::vector<engine::core::Component*> client;
                    std::vector<engine::core::SceneObject*> open{root};
                    while (!open.empty()) {
                        engine::core::SceneObject* object = open.back();
                        open.pop_back();
                        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
                            if (ClientComponent(*object->ComponentAt(i))) client.push_back(object->ComponentAt(i));
                        }
                        open.insert(open.end(), object->Children().begin(), object->Children().end());
                    }
                    for (engine::core::Component* component : client) component->SetEnabled(false);
                }
            }
            host.Step(2);
        }
        for (auto _ : state) host.Step(1);
        measured = true;
        host.Loop().app.Quit();
    });
    if (!measured || (result.exitCode != 0 && !bare)) state.SkipWithError(("the session did not run: " + result.failure).c_str());
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// A frame at rest on the home: the main screen on top, the home scene's objects, the frame drawn
// and recorded, every client component running.
void BM_SessionFrameAtRest(benchmark::State& state) { RunSessionFrames(state, false); }

// The same object trees with every client component disabled: what the engine alone spends.
void BM_SessionFrameClientDisabled(benchmark::State& state) { RunSessionFrames(state, true); }

BENCHMARK(BM_SessionFrameAtRest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SessionFrameClientDisabled)->Unit(benchmark::kMicrosecond);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: session_frame_at_rest BM_SessionFrameAtRest BM_SessionFrameClientDisabled 2
