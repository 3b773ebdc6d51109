// Loading a packed configuration of 50,000 config objects, beside a plain copy of the same bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "shared/framework/configloader/config_loader.h"
#include "shared/framework/configloader/config_packer.h"
#include "shared/framework/configloader/tests/support/config_test_types.h"

namespace {

constexpr int kObjects = 50000;

// Packed once, on the first call, and kept in a function-local static, so both benchmarks read the
// same bytes; each calls this before its loop, which keeps the packing out of the timings.
const std::vector<std::uint8_t>& PackedFile() {
    static const std::vector<std::uint8_t> bytes = [] {
        korv::testing::TestConfigTypes();
        std::vector<korv::ConfigValue> roots;
        for (int i = 0; i < kObjects; ++i) {
            auto item = std::make_shared<korv::testing::TestItem>();
            item->assetName = "item" + std::to_string(i);
            item->n = i;
            // Titles repeat every 500 objects, so items 7 and 507 both hold "Title 7", while each
            // assetName is unique.
            item->title = "Title " + std::to_string(i % 500);
            item->values = {i, i + 1, i + 2};
            item->points = {{i, -i}};
            item->color = static_cast<korv::testing::TestColor>(i % 3);
            // Ids run from 1 to 50,000, so no object gets id 0.
            item->itemId = static_cast<korv::ItemId>(i + 1);
            item->weight = static_cast<float>(i) * 0.5f;
            item->flag = i % 2 == 0;
            // The cast to the base pointer picks the DataAsset traits, matching the root type
            // handed to Pack.
            roots.push_back(korv::ConfigValueTraits<std::shared_ptr<korv::DataAsset>>::Get(std::shared_ptr<korv::DataAsset>(item)));
        }
        return korv::ConfigPacker::Pack(korv::ConfigType::Of<korv::DataAsset>(), roots);
    }();
    return bytes;
}

void BM_LoadConfigs(benchmark::State& state) {
    const auto& bytes = PackedFile();
    for (auto _ : state) {
        korv::ConfigLoadResult loaded;
        {
            // The loader lives only in this block, so its construction and destruction are both
            // timed, while the result outlives it.
            korv::ConfigLoader loader(bytes, korv::testing::TestConfigTypes());
            loaded = loader.BuildObjects();
            benchmark::DoNotOptimize(loaded.list.data());
        }
        // Freeing the loaded objects is not part of loading.
        state.PauseTiming();
        // Left to the end of the iteration, the result would be destroyed after the timer had
        // resumed.
        loaded = korv::ConfigLoadResult();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadConfigs)->Unit(benchmark::kMillisecond);

void BM_MemcpySameBytes(benchmark::State& state) {
    const auto& bytes = PackedFile();
    // Allocated and filled before the loop, so the timed part is the copy alone.
    std::vector<std::uint8_t> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler treat the copied bytes as observed, so it can't drop the memcpy as a
        // dead store.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: configs_load BM_LoadConfigs BM_MemcpySameBytes 20
