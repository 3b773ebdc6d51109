// The regular provider's remaining-byte count over 2,000 requested bundles, 15 of them downloading
// (the rest waiting for a slot), beside a plain loop summing the same 2,000 sizes in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/bundles/bundler_provider_regular.h"
#include "client/kernel/engine_seams.h"
#include "shared/economy/shared_utils.h"

namespace {

using quarnel::bundler::IBundleDownload;
using quarnel::bundler::providers::BundlerProviderRegular;

// World writes a small package to a temporary folder, starts the regular provider on it and
// prefetches every bundle through a downloader whose requests don't finish. The provider's state
// therefore stays the same while the benchmarks repeat their queries. The three benchmarks share
// that World and time the provider's count without a GUID list, its count for an explicit list,
// and a bare sum of the same sizes.
constexpr int kEntries = 2000;

// Requests that stay running, having received a little.
class Stalling final : public quarnel::bundler::IBundleDownloader {
    // The task from Send completes only on Abort, and done stays false, so a started request keeps
    // its download slot for the whole run. The constant 100 bytes give each running bundle a
    // partial amount to account for.
    struct Request final : IBundleDownload {
        korv::Task<> Send() override { return finished.GetTask(); }
        bool done() const override { return false; }
        bool succeeded() const override { return false; }
        std::uint64_t downloadedBytes() const override { return 100; }
        std::string error() const override { return ""; }
        void Abort() override { finished.SetResult(); }
        korv::TaskCompletionSource<> finished;
    };

public:
    std::shared_ptr<IBundleDownload> Get(const std::string&, const std::string&, std::int32_t) override {
        return std::make_shared<Request>();
    }
};

struct World {
    std::shared_ptr<BundlerProviderRegular> provider;
    std::vector<std::int32_t> sizes;

    World() {
        // Set before the provider exists, so that main-thread checks compare against the thread
        // that runs the benchmarks.
        tamrows::SharedUtils::mainThread = std::this_thread::get_id();
        const auto root = std::filesystem::temp_directory_path() / "bundle_provider_bench";
        // Clears what an earlier run left, so that old files can't change the starting state.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "package" / "b");
        std::string list = R"({"list":{"type":"BundlerAssetList","name":"BundlerAssetList","entries":[)";
        for (int i = 0; i < kEntries; ++i) {
            // Sizes run from 100000 to 101999 and add up to 201,999,000 bytes. The same values go
            // into the list and into the vector that the baseline sums.
            sizes.push_back(100000 + i);
            list += (i ? "," : "") + std::string(R"({"alias":"b)") + std::to_string(i) +
                    R"(","hash":"00000000000000000000000000000000","size":)" + std::to_string(sizes.back()) +
                    R"(,"guids":["g)" + std::to_string(i) + R"("]})";
        }
        list += "]}}";
        // The content of the hash file is the middle part of the list's file name, so the two must
        // change together. Each temporary stream closes at the end of its statement, so both files
        // are complete before the provider reads them.
        std::ofstream(root / "package" / "b" / "hash") << "H";
        std::ofstream(root / "package" / "b" / "Bundler.H.b") << list;
        // The folders and the downloader are global settings and are put in place before the
        // provider is created and initialized.
        tamrows::client::Engine::SetFolders(std::make_shared<tamrows::client::RootedDataFolders>(root.string()));
        quarnel::bundler::BundleEngine::SetDownloader(std::make_shared<Stalling>());
        provider = std::make_shared<BundlerProviderRegular>("", std::vector<std::string>{"https://cdn.example/"}, false);
        (void)provider->Initialize();
        // Bundle i is requested by its only GUID, "g" and i, matching the entries written above.
        // The returned value is dropped because these downloads are not meant to end.
        for (int i = 0; i < kEntries; ++i) (void)provider->Prefetch("g" + std::to_string(i));
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_GetLoadingBytesRemaining(benchmark::State& state) {
    World& world = TheWorld();
    // Confirms that all 2000 requests are still pending; otherwise the loop would time a different
    // amount of work.
    if (world.provider->GetLoadingProgress().tasksRemaining != kEntries) state.SkipWithError("setup failed");
    for (auto _ : state) benchmark::DoNotOptimize(world.provider->GetLoadingBytesRemaining({}));
}
BENCHMARK(BM_GetLoadingBytesRemaining);

void BM_PlainSumOfSizes(benchmark::State& state) {
    // Fetched before the loop, so building the World is not timed even when this benchmark runs
    // first.
    const std::vector<std::int32_t>& sizes = TheWorld().sizes;
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int32_t size : sizes) {
            // Forces every partial sum to be produced, which keeps the compiler from vectorizing
            // the loop or folding it away.
            benchmark::DoNotOptimize(sum += size);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainSumOfSizes);

// The same count asked for the 2,000 GUIDs one by one (each with its dependencies, each once).
void BM_GetLoadingBytesRemainingOfGuids(benchmark::State& state) {
    World& world = TheWorld();
    std::vector<std::string> guids;
    // The names are built outside the timed loop, so only the lookup and the count are measured.
    for (int i = 0; i < kEntries; ++i) guids.push_back("g" + std::to_string(i));
    for (auto _ : state) benchmark::DoNotOptimize(world.provider->GetLoadingBytesRemaining(guids));
}
BENCHMARK(BM_GetLoadingBytesRemainingOfGuids);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: loading_bytes_remaining BM_GetLoadingBytesRemaining BM_PlainSumOfSizes 2
// pair: loading_bytes_of_guids BM_GetLoadingBytesRemainingOfGuids BM_PlainSumOfSizes -
