#pragma once

// Replaces the program's global operator new and delete with ones that count heap allocations, so
// a test or benchmark can show that a walk allocates nothing. Include it in exactly one source file
// of the program.
//
// The whole family is replaced (plain, array, nothrow, sized and aligned forms): every form
// allocates with malloc or aligned_alloc and every delete frees with free. Replacing only some of
// them would pair a library's allocation with our free (std::stable_sort's temporary buffer comes
// from the nothrow form), which the address sanitizer reports as a mismatch, and would leave
// allocations of the other forms uncounted.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace korv::testing {

inline std::atomic<long> allocationCount{0};

// The heap allocations the program has made so far; any thread.
inline long Allocations() noexcept { return allocationCount.load(std::memory_order_relaxed); }

namespace detail {

// One counted block of at least `size` bytes at `alignment`, or null when the heap is exhausted.
inline void* CountedAllocation(std::size_t size, std::size_t alignment) noexcept {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (rounded < size) return nullptr;
    return std::aligned_alloc(alignment, rounded);
}

inline void* CountedAllocationOrThrow(std::size_t size, std::size_t alignment) {
    if (void* p = CountedAllocation(size, alignment)) return p;
    throw std::bad_alloc();
}

}  // namespace detail
}  // namespace korv::testing

// The replaced forms forward to malloc and free; inlined into callers, GCC takes that for a
// mismatched new and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) { return korv::testing::detail::CountedAllocationOrThrow(size, 0); }
void* operator new[](std::size_t size) { return korv::testing::detail::CountedAllocationOrThrow(size, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return korv::testing::detail::CountedAllocation(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return korv::testing::detail::CountedAllocation(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return korv::testing::detail::CountedAllocationOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return korv::testing::detail::CountedAllocationOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return korv::testing::detail::CountedAllocation(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return korv::testing::detail::CountedAllocation(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

#pragma GCC diagnostic pop
