#include <gtest/gtest.h>

#include "client/gui/core/singleton_behaviour.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "engine/core/object_table.h"

namespace tamrows::client::testing {
namespace {

class Single final : public SingletonBehaviour<Single> {};

// The instance is the last one created; destroying any instance clears it, even while an earlier
// one lives.
TEST(SingletonBehaviourTest, DestroyingAnyInstanceClearsIt) {
    GuiWorld world;
    EXPECT_EQ(Single::Instance(), nullptr);
    auto& first = world.Object("First").Add<Single>();
    EXPECT_EQ(Single::Instance(), &first);
    auto& second = world.Object("Second").Add<Single>();
    EXPECT_EQ(Single::Instance(), &second);
    engine::core::DestroyNow(&second.Owner());
    EXPECT_EQ(Single::Instance(), nullptr);
    (void)first;
}

// A table that goes away without running its destroying hooks (a scene read only to be checked)
// leaves no instance behind pointing at its freed component.
TEST(SingletonBehaviourTest, AnInstanceFreedWithItsTableIsForgotten) {
    {
        engine::core::ObjectTable table;
        auto& only = table.Create("Only").Add<Single>();
        EXPECT_EQ(Single::Instance(), &only);
    }
    EXPECT_EQ(Single::Instance(), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
