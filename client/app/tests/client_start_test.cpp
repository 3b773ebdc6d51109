#include "client/app/client_start.h"

#include <gtest/gtest.h>

#include "engine/host/test_world.h"

namespace tamrows::client {
namespace {

// A forgotten registration would leave authored components as placeholders in every scene.
TEST(ClientStart, RegistersTheWorldComponentTypes) {
    engine::host::testing::World world;
    const auto first = RegisterClientStart(world.host());
    EXPECT_NE(world.host().Types().FindComponent("PolyBezierCollection"), nullptr);
    EXPECT_TRUE(world.UnexpectedErrors().empty());
}

}  // namespace
}  // namespace tamrows::client
