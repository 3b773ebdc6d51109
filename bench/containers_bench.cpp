#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>

#include "shared/profile/file_id_collection.h"

// The profile's keyed collection (slot-ordered, copy on write while enumerated) beside
// std::unordered_map, for 10,000 entries keyed by file id.
namespace {

constexpr std::int32_t kEntries = 10000;

korv::FileId Key(std::int32_t i) { return static_cast<korv::FileId>(i * 7 + 1); }

void BM_Collection_Insert(benchmark::State& state) {
    for (auto _ : state) {
        tamrows::FileIdCollection<std::int32_t> collection;
        for (std::int32_t i = 0; i < kEntries; ++i) collection.Set(Key(i), i);
        benchmark::DoNotOptimize(collection.Count());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_Collection_Insert);

void BM_UnorderedMap_Insert(benchmark::State& state) {
    for (auto _ : state) {
        std::unordered_map<korv::FileId, std::int32_t> map;
        for (std::int32_t i = 0; i < kEntries; ++i) map.insert_or_assign(Key(i), i);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_UnorderedMap_Insert);

void BM_Collection_Lookup(benchmark::State& state) {
    tamrows::FileIdCollection<std::int32_t> collection;
    for (std::int32_t i = 0; i < kEntries; ++i) collection.Set(Key(i), i);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int32_t i = 0; i < kEntries; ++i) sum += collection[Key(i)];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_Collection_Lookup);

void BM_UnorderedMap_Lookup(benchmark::State& state) {
    std::unordered_map<korv::FileId, std::int32_t> map;
    for (std::int32_t i = 0; i < kEntries; ++i) map.insert_or_assign(Key(i), i);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int32_t i = 0; i < kEntries; ++i) {
            const auto found = map.find(Key(i));
            sum += found != map.end() ? found->second : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_UnorderedMap_Lookup);

// The slot map under the collection, to tell its cost from the collection's own.
void BM_SlotMap_Lookup(benchmark::State& state) {
    korv::SlotMap<korv::FileId, std::int32_t> map;
    for (std::int32_t i = 0; i < kEntries; ++i) map.insert_or_assign(Key(i), i);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int32_t i = 0; i < kEntries; ++i) {
            const auto found = map.find(Key(i));
            sum += found != map.end() ? found->second : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_SlotMap_Lookup);

void BM_Collection_Enumerate(benchmark::State& state) {
    tamrows::FileIdCollection<std::int32_t> collection;
    for (std::int32_t i = 0; i < kEntries; ++i) collection.Set(Key(i), i);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const auto& entry : collection) sum += entry.second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_Collection_Enumerate);

void BM_UnorderedMap_Enumerate(benchmark::State& state) {
    std::unordered_map<korv::FileId, std::int32_t> map;
    for (std::int32_t i = 0; i < kEntries; ++i) map.insert_or_assign(Key(i), i);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const auto& entry : map) sum += entry.second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_UnorderedMap_Enumerate);

// The first change made while an enumeration is live copies the map once.
void BM_Collection_ChangeWhileEnumerating(benchmark::State& state) {
    tamrows::FileIdCollection<std::int32_t> collection;
    for (std::int32_t i = 0; i < kEntries; ++i) collection.Set(Key(i), i);
    for (auto _ : state) {
        auto live = collection.GetEnumerator();
        collection.Set(Key(0), 1);
    }
}
BENCHMARK(BM_Collection_ChangeWhileEnumerating);

}  // namespace
