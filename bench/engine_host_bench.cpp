#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "client/engine_bridge/engine_adapters.h"
#include "client/gui/core/gui_context.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/global_scripts.h"
#include "engine/core/object_table.h"
#include "engine/host/host.h"
#include "engine/loop/frame_loop.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/economy/shared_utils.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed when dropped.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "host-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
        fs::create_directories(path / "package");
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// One headless frame of the host with every client adapter and the GUI context installed (as the
// client starts) and the kernel's frame step in its phase, nothing scheduled and no tween running:
// what the host and the adapters add to a frame.
void BM_HostFrameWithIdleKernel(benchmark::State& state) {
    TempFolder folder;
    engine::host::HostOptions options;
    options.runFolder = (folder.path / "run").string();
    options.packageFolder = (folder.path / "package").string();
    engine::host::Host host(options);
    korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
    tamrows::client::GlobalScripts::Destroy();
    tamrows::SharedUtils::mainThread = std::this_thread::get_id();
    {
        tamrows::client::EngineAdapters adapters(host);
        (void)tamrows::client::FrameSchedule::Get();
        tamrows::client::GuiContext::Install(tamrows::client::GuiContext::Of(host));
        for (auto _ : state) host.Step(1);
        tamrows::client::GuiContext::Install(nullptr);
        tamrows::client::GlobalScripts::Destroy();
    }
    tamrows::SharedUtils::mainThread.reset();
    korv::Logger::SetCurrent(nullptr);
}

// The bare frame loop's frame over an empty table, stepped with the same frame length.
void BM_BareFrameLoopFrame(benchmark::State& state) {
    engine::core::ObjectTable table;
    engine::loop::FrameLoop loop(table);
    const engine::loop::FrameInput input{1.0 / 60, 1.0 / 60, {}};
    for (auto _ : state) benchmark::DoNotOptimize(loop.Step(input));
}

BENCHMARK(BM_HostFrameWithIdleKernel);
BENCHMARK(BM_BareFrameLoopFrame);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: host_frame_idle_kernel BM_HostFrameWithIdleKernel BM_BareFrameLoopFrame 1.1
