#include <gtest/gtest.h>

#include "client/gui/core/singleton_behaviour.h"
#include "client/gui/core/tests/support/gui_world.h"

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

}  // namespace
}  // namespace tamrows::client::testing
