// Counts heap allocations of this program, so it checks that a change notification allocates
// nothing once the module's listener buffer exists.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "shared/framework/extended/typed_module.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace korv::testing {
namespace {

class Pond : public Module<Pond> {};

TEST(ModuleNotification, AllocatesNothingOnceTheBufferExists) {
    ModuleBase::ResetRegistry();
    Pond pond;
    int calls = 0;
    auto first = Pond::Changed([&] { ++calls; });
    auto second = Pond::Changed([&] { ++calls; });
    pond.NotifyChanges();
    const long before = allocations.load();
    pond.NotifyChanges();
    pond.NotifyChanges();
    EXPECT_EQ(allocations.load(), before);
    EXPECT_EQ(calls, 6);

    // A listener added later grows the buffer once; a nested notification uses a buffer of its own
    // and every listener still runs once per notification.
    bool nested = false;
    auto third = Pond::Changed([&] {
        if (!nested) {
            nested = true;
            pond.NotifyChanges();
        }
    });
    pond.NotifyChanges();
    EXPECT_EQ(calls, 10);
    ModuleBase::ClearAllEventListeners();
}

}  // namespace
}  // namespace korv::testing
