#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>

#include "shared/framework/core/slot_map.h"
#include "shared/profile/file_id_collection.h"

// The profile's keyed collection (slot-ordered, copy on write while enumerated) beside
// std::unordered_map, and the slot map under the collection, for 10,000 entries keyed by file id.
namespace {

constexpr std::int32_t kEntries = 10000;

using Collection = tamrows::FileIdCollection<std::int32_t>;
using UnorderedMap = std::unordered_map<korv::FileId, std::int32_t>;
using SlotMap = korv::SlotMap<korv::FileId, std::int32_t>;

korv::FileId Key(std::int32_t i) { return static_cast<korv::FileId>(i * 7 + 1); }

void Put(Collection& collection, korv::FileId key, std::int32_t value) { collection.Set(key, value); }
template <class Map>
void Put(Map& map, korv::FileId key, std::int32_t value) {
    map.insert_or_assign(key, value);
}

std::int32_t Find(const Collection& collection, korv::FileId key) { return collection[key]; }
template <class Map>
std::int32_t Find(const Map& map, korv::FileId key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second : 0;
}

template <class Map>
void Fill(Map& map) {
    for (std::int32_t i = 0; i < kEntries; ++i) Put(map, Key(i), i);
}

template <class Map>
void BM_Insert(benchmark::State& state) {
    for (auto _ : state) {
        Map map;
        Fill(map);
        benchmark::DoNotOptimize(&map);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK_TEMPLATE(BM_Insert, Collection);
BENCHMARK_TEMPLATE(BM_Insert, UnorderedMap);

template <class Map>
void BM_Lookup(benchmark::State& state) {
    Map map;
    Fill(map);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int32_t i = 0; i < kEntries; ++i) sum += Find(map, Key(i));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK_TEMPLATE(BM_Lookup, Collection);
BENCHMARK_TEMPLATE(BM_Lookup, UnorderedMap);
BENCHMARK_TEMPLATE(BM_Lookup, SlotMap);

template <class Map>
void BM_Enumerate(benchmark::State& state) {
    Map map;
    Fill(map);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const auto& entry : map) sum += entry.second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK_TEMPLATE(BM_Enumerate, Collection);
BENCHMARK_TEMPLATE(BM_Enumerate, UnorderedMap);

// The first change made while an enumeration is live copies the map once.
void BM_Collection_ChangeWhileEnumerating(benchmark::State& state) {
    Collection collection;
    Fill(collection);
    for (auto _ : state) {
        auto live = collection.GetEnumerator();
        collection.Set(Key(0), 1);
    }
}
BENCHMARK(BM_Collection_ChangeWhileEnumerating);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: slot_map_lookup BM_Lookup<SlotMap> BM_Lookup<UnorderedMap> 1.3
// pair: collection_lookup BM_Lookup<Collection> BM_Lookup<UnorderedMap> 1.3
// pair: collection_enumerate BM_Enumerate<Collection> BM_Enumerate<UnorderedMap> 1.5
// pair: collection_insert BM_Insert<Collection> BM_Insert<UnorderedMap> -
