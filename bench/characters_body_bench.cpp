#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "client/characters_base/body/detail/accessory_bend.h"

namespace {

using engine::math::Vector3;

constexpr int kDollVertices = 5000;
constexpr int kAccessoryVertices = 2000;

// A doll of 5,000 vertices 1.8 tall, listed from the top down, its finished body moved a little;
// a hairstyle of 2,000 vertices over the top of the head (heights 1.6 to 1.85).
struct Bend {
    std::vector<Vector3> doll, finished, hair;
    Bend() {
        std::uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < kDollVertices; ++i) {
            const float height = 1.8f * (1 - static_cast<float>(i) / kDollVertices);
            doll.push_back({next() - 0.5f, height, next() - 0.5f});
            finished.push_back(doll.back() + Vector3{0.01f, 0.02f * next(), 0});
        }
        for (int i = 0; i < kAccessoryVertices; ++i) hair.push_back({next() - 0.5f, 1.6f + 0.25f * next(), next() - 0.5f});
    }
};

void Run(benchmark::State& state, bool stopBelowBand) {
    const Bend bend;
    std::vector<Vector3> vertices;
    for (auto _ : state) {
        vertices = bend.hair;
        tamrows::client::detail::BendAccessory(vertices, bend.doll, bend.finished, false, stopBelowBand);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
}

// The bend as the builder runs it: the scan ends at the first doll vertex more than 0.1 below.
void BM_BendAccessory(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_BendAccessory);

// The same bend visiting every doll vertex.
void BM_BendAccessoryFullScan(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_BendAccessoryFullScan);

}  // namespace

// pair: accessory_bend BM_BendAccessory BM_BendAccessoryFullScan 0.25
