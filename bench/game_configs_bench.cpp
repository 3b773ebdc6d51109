// Loading the generated configuration of every game config class, scaled to 50,000 objects or
// more, beside a plain copy of the same bytes in the same run (the ratio of the two is the
// loader's cost per byte against memory bandwidth).

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "shared/framework/configloader/config_loader.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/startup/shared_logic_registration.h"
#include "tools/configtool/config_generator.h"

namespace {

constexpr std::size_t kMinObjects = 50000;

struct GeneratedFile {
    std::vector<std::uint8_t> bytes;
    std::size_t objects = 0;
};

const GeneratedFile& File() {
    static const GeneratedFile file = [] {
        tamrows::RegisterSharedLogic();
        korv::ReflectionInitialization::Initialize();
        const std::size_t perCopy = std::max<std::size_t>(1, tamrows::tools::GenerateConfigs(1).objectCount);
        const auto copies = static_cast<std::int32_t>((kMinObjects + perCopy - 1) / perCopy);
        const auto generated = tamrows::tools::GenerateConfigs(copies);
        return GeneratedFile{tamrows::tools::PackGenerated(generated.roots), generated.objectCount};
    }();
    return file;
}

void BM_LoadGeneratedConfigs(benchmark::State& state) {
    const GeneratedFile& file = File();
    for (auto _ : state) {
        korv::ConfigLoadResult loaded;
        {
            korv::ConfigLoader loader(file.bytes);
            loaded = loader.BuildObjects();
            benchmark::DoNotOptimize(loaded.list.data());
        }
        // Freeing the loaded objects is not part of loading.
        state.PauseTiming();
        loaded = korv::ConfigLoadResult();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * file.objects));
    state.counters["objects"] = static_cast<double>(file.objects);
    state.counters["file_bytes"] = static_cast<double>(file.bytes.size());
}
BENCHMARK(BM_LoadGeneratedConfigs)->Unit(benchmark::kMillisecond);

void BM_MemcpyGeneratedBytes(benchmark::State& state) {
    const GeneratedFile& file = File();
    std::vector<std::uint8_t> target(file.bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), file.bytes.data(), file.bytes.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes.size()));
}
BENCHMARK(BM_MemcpyGeneratedBytes)->Unit(benchmark::kMillisecond);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: game_configs_load BM_LoadGeneratedConfigs BM_MemcpyGeneratedBytes 60
