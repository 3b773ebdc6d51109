#include "client/kernel/engine_seams.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/kernel/tests/support/kernel_fixture.h"

namespace tamrows::client {
namespace {

// The clock is read inline from the address the seams remember, so every way of changing the
// installed clock must move that address with it: a stale one reads a clock that was replaced, or
// one already freed.
TEST(EngineSeamsTest, TheClockReadIsTheOneInstalledAfterEachChange) {
    Engine::Reset();
    EXPECT_EQ(Engine::Clock().time(), 0.0f) << "the stopped clock before any is installed";
    auto first = std::make_shared<testing::FakeClock>();
    first->now = 5;
    std::weak_ptr<testing::FakeClock> firstGone = first;
    Engine::SetClock(std::move(first));
    EXPECT_EQ(Engine::Clock().time(), 5.0f);

    auto second = std::make_shared<testing::FakeClock>();
    second->now = 7;
    Engine::SetClock(second);
    EXPECT_TRUE(firstGone.expired()) << "a replaced clock is released";
    EXPECT_EQ(Engine::Clock().time(), 7.0f);

    Engine::SetClock(nullptr);
    EXPECT_EQ(Engine::Clock().time(), 0.0f) << "none installs the stopped clock again";

    Engine::SetClock(second);
    std::weak_ptr<testing::FakeClock> secondGone = second;
    second.reset();
    Engine::Reset();
    EXPECT_TRUE(secondGone.expired());
    EXPECT_EQ(Engine::Clock().time(), 0.0f) << "a reset reads the stopped clock, not the freed one";
}

}  // namespace
}  // namespace tamrows::client
