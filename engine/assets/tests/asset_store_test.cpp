#include "engine/assets/asset_store.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <future>

#include "engine/assets/tests/support/assets_world.h"

namespace engine::assets {
namespace {

// The scheduling class the reading thread runs a piece of work in.
int ReaderSchedulingClass(AssetStore& store) {
    std::promise<int> policy;
    std::future<int> answer = policy.get_future();
    store.Background([&policy] { policy.set_value(sched_getscheduler(0)); });
    EXPECT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    return answer.get();
}

// The loads run at normal priority until asked otherwise; below normal moves the reading thread
// into the batch class, and normal brings it back, as often as asked (no privilege needed).
TEST(AssetStoreTest, TheBackgroundLoadingPriorityMovesTheReadingThreadBothWays) {
    test_support::World world;
    EXPECT_EQ(world.store.backgroundLoadingPriority(), BackgroundLoadingPriority::Normal);
    EXPECT_EQ(ReaderSchedulingClass(world.store), SCHED_OTHER);
    for (int round = 0; round < 2; ++round) {
        world.store.SetBackgroundLoadingPriority(BackgroundLoadingPriority::BelowNormal);
        EXPECT_EQ(world.store.backgroundLoadingPriority(), BackgroundLoadingPriority::BelowNormal);
        EXPECT_EQ(ReaderSchedulingClass(world.store), SCHED_BATCH);
        world.store.SetBackgroundLoadingPriority(BackgroundLoadingPriority::Normal);
        EXPECT_EQ(ReaderSchedulingClass(world.store), SCHED_OTHER);
    }
}

}  // namespace
}  // namespace engine::assets
