#include <benchmark/benchmark.h>

#include <cstdint>

#include "shared/framework/core/arithmetic.h"

namespace {

// The wrap-around helpers must cost no more than plain unsigned arithmetic.
void BM_WrapMulAdd(benchmark::State& state) {
    std::int32_t acc = 1;
    for (auto _ : state) {
        for (std::int32_t i = 0; i < 1024; ++i) {
            acc = korv::WrapAdd(korv::WrapMul(acc, 1103515245), i);
        }
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_WrapMulAdd);

void BM_UnsignedMulAdd(benchmark::State& state) {
    std::uint32_t acc = 1;
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < 1024; ++i) {
            acc = acc * 1103515245u + i;
        }
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_UnsignedMulAdd);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: wrap_mul_add BM_WrapMulAdd BM_UnsignedMulAdd -
