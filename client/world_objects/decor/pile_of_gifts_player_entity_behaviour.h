#pragma once

#include <boost/describe/class.hpp>

#include "client/world_objects/decor/player_non_persistent_entity_behaviour.h"

namespace tamrows::client {

// The pile of gifts an expedition node places: a storable decoration with no behaviour of its own.
// Main thread.
class PileOfGiftsPlayerEntityBehaviour : public PlayerNonPersistentEntityBehaviour {
public:
    PileOfGiftsPlayerEntityBehaviour() = default;
    PileOfGiftsPlayerEntityBehaviour(const PileOfGiftsPlayerEntityBehaviour& other) : PlayerNonPersistentEntityBehaviour(other) {}

    BOOST_DESCRIBE_CLASS(PileOfGiftsPlayerEntityBehaviour, (PlayerNonPersistentEntityBehaviour), (), (), ())
};

}  // namespace tamrows::client
