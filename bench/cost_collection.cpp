// The cost run of scripts/bench.sh runs one benchmark under callgrind and counts only its timed
// loop, a fixed number of iterations. The benchmark library has no hook for either, so every
// benchmark program defines four of the library's entry points itself: a program's own symbols come
// before the shared library's, also for the library's calls among its own functions, and each one
// here calls the library's definition, found with dlsym(RTLD_NEXT).
// - The state's constructor takes TAMROWS_BENCH_COST_ITERATIONS iterations when that is set (the
//   run then ends after that one batch, its minimum time being reached).
// - Collection is on while the state's timer runs: from the loop's start or ResumeTiming to
//   PauseTiming or the loop's end, so set-up, paused work and tear-down are left out. The program
//   runs uninstrumented (much faster) outside its loops when callgrind starts with
//   --instr-atstart=no: instrumentation starts with the loop and stops at its end.
// Outside valgrind the client requests are a few instructions that do nothing, and without the
// variable the iteration counts are the library's own.

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <valgrind/callgrind.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The library's mangled names (benchmark 1.7).
constexpr const char* kConstructor =
    "_ZN9benchmark5StateC1ElRKSt6vectorIlSaIlEEiiPNS_8internal11ThreadTimerEPNS6_13ThreadManagerEPNS6_23PerfCountersMeasurementE";
constexpr const char* kStart = "_ZN9benchmark5State16StartKeepRunningEv";
constexpr const char* kFinish = "_ZN9benchmark5State17FinishKeepRunningEv";
constexpr const char* kResume = "_ZN9benchmark5State12ResumeTimingEv";
constexpr const char* kPause = "_ZN9benchmark5State11PauseTimingEv";

using Constructor = void (*)(void*, benchmark::IterationCount, const std::vector<std::int64_t>&, int, int, void*, void*, void*);
using Method = void (*)(void*);

template <typename Function>
Function Library(const char* name) {
    void* symbol = dlsym(RTLD_NEXT, name);
    if (symbol == nullptr) {
        std::fprintf(stderr, "benchmark library without %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(symbol);
}

// Callgrind's collection state, switched only when it changes (the library's loop start resumes
// the timer through ResumeTiming as well).
bool collecting = false;

void Collect(bool on) {
    if (on == collecting) return;
    collecting = on;
    CALLGRIND_TOGGLE_COLLECT;
}

}  // namespace

extern "C" {

void BenchCostStateConstructor(void* self, benchmark::IterationCount iterations, const std::vector<std::int64_t>& ranges, int thread,
                               int threads, void* timer, void* manager, void* counters) __asm__(
    "_ZN9benchmark5StateC1ElRKSt6vectorIlSaIlEEiiPNS_8internal11ThreadTimerEPNS6_13ThreadManagerEPNS6_23PerfCountersMeasurementE");
void BenchCostStart(void* self) __asm__("_ZN9benchmark5State16StartKeepRunningEv");
void BenchCostFinish(void* self) __asm__("_ZN9benchmark5State17FinishKeepRunningEv");
void BenchCostResume(void* self) __asm__("_ZN9benchmark5State12ResumeTimingEv");
void BenchCostPause(void* self) __asm__("_ZN9benchmark5State11PauseTimingEv");

void BenchCostStateConstructor(void* self, benchmark::IterationCount iterations, const std::vector<std::int64_t>& ranges, int thread,
                               int threads, void* timer, void* manager, void* counters) {
    static const auto library = Library<Constructor>(kConstructor);
    static const char* fixed = std::getenv("TAMROWS_BENCH_COST_ITERATIONS");
    if (fixed != nullptr && std::atoll(fixed) > 0) iterations = std::atoll(fixed);
    library(self, iterations, ranges, thread, threads, timer, manager, counters);
}

void BenchCostStart(void* self) {
    static const auto library = Library<Method>(kStart);
    CALLGRIND_START_INSTRUMENTATION;
    library(self);
    Collect(true);
}

void BenchCostFinish(void* self) {
    static const auto library = Library<Method>(kFinish);
    Collect(false);
    library(self);
    CALLGRIND_STOP_INSTRUMENTATION;
}

void BenchCostResume(void* self) {
    static const auto library = Library<Method>(kResume);
    library(self);
    Collect(true);
}

void BenchCostPause(void* self) {
    static const auto library = Library<Method>(kPause);
    Collect(false);
    library(self);
}

}  // extern "C"
