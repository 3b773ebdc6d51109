#pragma once

// Replaces the program's global operator new and delete with ones that count heap allocations, so
// a test or benchmark can show that a walk allocates nothing. Include it in exactly one source file
// of the program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace korv::testing {

inline std::atomic<long> allocationCount{0};

// The heap allocations the program has made so far; any thread.
inline long Allocations() noexcept { return allocationCount.load(std::memory_order_relaxed); }

}  // namespace korv::testing

// The replaced pair forwards to malloc and free; inlined into callers, GCC takes that for a
// mismatched new and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    korv::testing::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

#pragma GCC diagnostic pop
