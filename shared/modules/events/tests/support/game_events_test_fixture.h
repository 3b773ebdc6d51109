#pragma once

// The fixture of the game-events module's tests, shared by their sources: the game-events world and
// the module event only the tests raise, registered once per suite.

#include <cstdint>

#include <gtest/gtest.h>

#include "shared/modules/events/game_events.h"
#include "shared/modules/events/tests/support/game_events_world.h"

namespace tamrows::modules::testing {

// A module event only the tests raise.
struct Ping {
    std::int32_t value = 0;
};

class GameEventsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GameEvents::RegisterEventType<Ping>(); }

    GameEventsWorld world;
};

}  // namespace tamrows::modules::testing
