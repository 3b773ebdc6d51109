#include "client/kernel/resources_awaiter.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/kernel/tests/support/inventory_fixture.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

TEST_F(InventoryTest, AwaiterWithoutKeepingCallsBackOnceWhenAffordable) {
    int calls = 0;
    ResourcesAwaiter awaiter(Action([&] { ++calls; }), false);
    const std::vector<ItemStack> price{ItemStack::Money(50)};
    SetMoney(10);
    awaiter.SetResources(&price);
    EXPECT_EQ(calls, 0);
    SetMoney(60);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(awaiter.IsCompleted());
    SetMoney(0);
    SetMoney(70);
    EXPECT_EQ(calls, 1) << "it stopped watching";
    EXPECT_TRUE(awaiter.IsCompleted());
}

TEST_F(InventoryTest, KeepingAwaiterCallsBackAtEveryChangeOfAffordability) {
    std::vector<bool> seen;
    ResourcesAwaiter* watched = nullptr;
    ResourcesAwaiter awaiter(Action([&] { seen.push_back(watched->IsCompleted()); }), true);
    watched = &awaiter;
    const std::vector<ItemStack> price{ItemStack::Money(50)};
    SetMoney(60);
    awaiter.SetResources(&price);
    EXPECT_EQ(seen, (std::vector<bool>{true})) << "loaded profile and enough held: called during SetResources";
    SetMoney(55);
    SetMoney(20);
    SetMoney(80);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    awaiter.SetResources(&price);
    EXPECT_EQ(seen.size(), 3u) << "no new subscription, no check";
    awaiter.Dispose();
    SetMoney(0);
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace tamrows::client::testing
