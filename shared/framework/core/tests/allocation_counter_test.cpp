// Replaces this program's operator new and delete with the counting ones. Under the address
// sanitizer a form left to the runtime would pair its allocation with the counter's free and be
// reported as a mismatch; in any build such a form would go uncounted.
#include "shared/framework/core/tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <vector>

namespace korv::testing {
namespace {

struct alignas(64) Wide {
    unsigned char bytes[64];
};

// Each form allocates and frees through operator calls the compiler cannot leave out.
TEST(AllocationCounter, EveryFormOfNewIsCountedAndFreedByItsDelete) {
    constexpr auto wide = std::align_val_t{alignof(Wide)};
    struct Case {
        const char* form;
        std::function<void*()> allocate;
        std::function<void(void*)> free;
        std::size_t alignment;
    };
    const Case cases[] = {
        {"plain", [] { return ::operator new(24); }, [](void* p) { ::operator delete(p); }, 1},
        {"plain, sized delete", [] { return ::operator new(24); }, [](void* p) { ::operator delete(p, 24); }, 1},
        {"array", [] { return ::operator new[](24); }, [](void* p) { ::operator delete[](p); }, 1},
        {"array, sized delete", [] { return ::operator new[](24); }, [](void* p) { ::operator delete[](p, 24); }, 1},
        {"nothrow", [] { return ::operator new(24, std::nothrow); }, [](void* p) { ::operator delete(p, std::nothrow); }, 1},
        {"nothrow, plain delete", [] { return ::operator new(24, std::nothrow); }, [](void* p) { ::operator delete(p); }, 1},
        {"array nothrow", [] { return ::operator new[](24, std::nothrow); },
         [](void* p) { ::operator delete[](p, std::nothrow); }, 1},
        {"zero bytes", [] { return ::operator new(0); }, [](void* p) { ::operator delete(p); }, 1},
        {"aligned", [=] { return ::operator new(100, wide); }, [=](void* p) { ::operator delete(p, wide); }, 64},
        {"aligned, sized delete", [=] { return ::operator new(100, wide); },
         [=](void* p) { ::operator delete(p, 100, wide); }, 64},
        {"aligned array", [=] { return ::operator new[](100, wide); }, [=](void* p) { ::operator delete[](p, wide); }, 64},
        {"aligned array, sized delete", [=] { return ::operator new[](100, wide); },
         [=](void* p) { ::operator delete[](p, 100, wide); }, 64},
        {"aligned nothrow", [=] { return ::operator new(100, wide, std::nothrow); },
         [=](void* p) { ::operator delete(p, wide, std::nothrow); }, 64},
        {"aligned array nothrow", [=] { return ::operator new[](100, wide, std::nothrow); },
         [=](void* p) { ::operator delete[](p, wide, std::nothrow); }, 64},
    };
    for (const Case& c : cases) {
        const long before = Allocations();
        void* p = c.allocate();
        EXPECT_EQ(Allocations(), before + 1) << c.form;
        ASSERT_NE(p, nullptr) << c.form;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % c.alignment, 0u) << c.form;
        c.free(p);
    }
}

TEST(AllocationCounter, ExpressionsAndLibraryBuffersGoThroughTheCounter) {
    std::vector<int> values(1000);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int>((i * 7919) % 101);
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        // The pointers pass through a volatile slot: an optimiser may drop a new-expression whose
        // result is never looked at, together with its allocation.
        {"new and delete of an over-aligned object", [] {
             Wide* volatile one = new Wide{};
             delete one;
         }},
        {"new[] and delete[] of over-aligned objects", [] {
             Wide* volatile three = new Wide[3]{};
             delete[] three;
         }},
        // Its temporary buffer comes from the nothrow form and goes back through plain delete.
        {"a stable sort's temporary buffer", [&] { std::stable_sort(values.begin(), values.end()); }},
    };
    for (const Case& c : cases) {
        const long before = Allocations();
        c.run();
        EXPECT_GT(Allocations(), before) << c.what;
    }
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

}  // namespace
}  // namespace korv::testing
