#include <benchmark/benchmark.h>
#include <zip.h>

#include <filesystem>
#include <string>

#include "engine/assets/bundle.h"
#include "engine/content/content_types.h"
#include "engine/loop/main_thread_queue.h"
#include "engine/platform/tests/support/temp_folder.h"

namespace {

using namespace engine;

constexpr int kAssets = 1000;

std::string NameOf(int i) { return "asset" + std::to_string(i); }

// A bundle of 1,000 small text assets (about 120 bytes each), written once per run into a folder
// removed when the program ends.
const std::filesystem::path& BundleFile() {
    static const platform::test_support::TempFolder folder;
    static const std::filesystem::path path = [] {
        assets::BundleContents contents;
        for (int i = 0; i < kAssets; ++i) {
            contents.assets.push_back({NameOf(i), "text", "Text number " + std::to_string(i) +
                                                              ": a short line of localised words, padded to look like a label."});
        }
        const std::filesystem::path file = folder / "texts.b";
        assets::WriteBundle(file, contents, true);
        return file;
    }();
    return path;
}

// Loads every asset of an open bundle through Bundle::Load (decoded, kept by the store); the
// opening and the unloading are left out of the time.
void BM_BundleLoad(benchmark::State& state) {
    content::ContentTypes types;
    types.Asset<std::string>("text", [](std::string_view bytes) { return std::string(bytes); });
    loop::MainThreadQueue queue;
    assets::AssetStore store(types, queue);
    for (auto _ : state) {
        state.PauseTiming();
        const auto bundle = assets::Bundle::Open(store, BundleFile(), 0);
        state.ResumeTiming();
        std::size_t total = 0;
        for (int i = 0; i < kAssets; ++i) total += bundle->Load<std::string>(NameOf(i))->size();
        benchmark::DoNotOptimize(total);
        state.PauseTiming();
        bundle->Unload(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BundleLoad)->Unit(benchmark::kMillisecond);

// Reads the same entries by name into strings with libzip alone, the opening left out likewise.
void BM_LibzipDirect(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        int error = 0;
        zip_t* archive = zip_open(BundleFile().c_str(), ZIP_RDONLY, &error);
        state.ResumeTiming();
        std::size_t total = 0;
        for (int i = 0; i < kAssets; ++i) {
            zip_stat_t stat;
            zip_stat(archive, NameOf(i).c_str(), 0, &stat);
            zip_file_t* file = zip_fopen(archive, NameOf(i).c_str(), 0);
            std::string bytes(stat.size, '\0');
            zip_fread(file, bytes.data(), stat.size);
            zip_fclose(file);
            total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
        state.PauseTiming();
        zip_discard(archive);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LibzipDirect)->Unit(benchmark::kMillisecond);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: bundle_load_1000_assets BM_BundleLoad BM_LibzipDirect 1.3 time
