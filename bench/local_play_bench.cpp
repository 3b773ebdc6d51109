// The scripted local-play session (login and six requests) through the client kernel, as the
// local-play host plays it: start-up, every request run locally first and confirmed by the local
// server, the profiles compared; against the same script sent as plain messages straight over the
// in-process pair, each answer awaited, without the kernel. One session per iteration, each on a
// new player.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <streambuf>

#include "client/localhost/direct_session.h"
#include "client/localhost/local_host.h"
#include "client/network/stubs/service_locator_stub.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"

namespace {

using tamrows::client::LocalHostOptions;

// Drops what the host prints.
class NullBuffer final : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

LocalHostOptions Options(const char* path, std::int64_t iteration) {
    LocalHostOptions options;
    options.profilesDirectory = std::filesystem::temp_directory_path() / path;
    options.playerId = "bench-" + std::to_string(iteration);
    options.quiet = true;
    return options;
}

void Prepare() {
    static const bool prepared = [] {
        tamrows::client::LocalHost::StartUp(LocalHostOptions::DefaultContentDirectory());
        auto silent = std::make_shared<korv::SilentLogger>();
        quarnel::zeph::ServiceLocatorStub::RegisterStub<korv::SilentLogger, korv::ILogger>(silent);
        korv::Logger::SetCurrent(silent);
        return true;
    }();
    (void)prepared;
}

void BM_LocalPlayThroughTheKernel(benchmark::State& state) {
    Prepare();
    NullBuffer buffer;
    std::ostream out(&buffer);
    std::int64_t iteration = 0;
    const auto folder = Options("tamrows-local-play-bench-kernel", 0).profilesDirectory;
    for (auto _ : state) {
        const auto run = tamrows::client::LocalHost::Run(Options("tamrows-local-play-bench-kernel", iteration++), out);
        if (run.desyncs != 0 || !run.differingModules.empty()) state.SkipWithError("the profiles differ");
    }
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocalPlayThroughTheKernel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LocalPlayDirect(benchmark::State& state) {
    Prepare();
    std::int64_t iteration = 0;
    const auto folder = Options("tamrows-local-play-bench-direct", 0).profilesDirectory;
    // Every run starts a fresh player, so every run answers as many commands as the first (a fresh
    // player skips the commands that do not apply to it, such as accepting a mail it never got).
    const std::int32_t answered = tamrows::client::DirectSession::PlayScript(Options("tamrows-local-play-bench-direct", iteration++));
    if (answered <= 0) state.SkipWithError("the first run answered no command");
    for (auto _ : state) {
        if (tamrows::client::DirectSession::PlayScript(Options("tamrows-local-play-bench-direct", iteration++)) != answered)
            state.SkipWithError("a run answered another number of commands than the first");
    }
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocalPlayDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: local_play_session BM_LocalPlayThroughTheKernel/real_time BM_LocalPlayDirect/real_time 2 time
