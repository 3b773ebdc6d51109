// Counts heap allocations of this program, so it checks that a change notification allocates
// nothing once the module's listener buffer exists.
#include <gtest/gtest.h>

#include "shared/framework/core/tests/support/allocation_counter.h"
#include "shared/runtime/typed_module.h"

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
    const long before = Allocations();
    pond.NotifyChanges();
    pond.NotifyChanges();
    EXPECT_EQ(Allocations(), before);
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
