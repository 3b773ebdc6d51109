#pragma once

#include <boost/describe/class.hpp>

#include <cstdint>

#include "engine/content/content_types.h"
#include "engine/core/scene_object.h"

namespace tamrows::client::testing {

// A field-less stand-in for a world object of the sample scenes: those types are registered by a
// library above the world, so tests of the world read them through this one and still fail on
// every other warning.
class WorldObjectStandIn final : public engine::core::Component {
public:
    BOOST_DESCRIBE_CLASS(WorldObjectStandIn, (), (), (), ())
};

// The expansion block's stand-in: the size fields its scene entry sets.
class ExpansionBlockStandIn final : public engine::core::Component {
public:
    std::int32_t blockX = 0;
    std::int32_t blockY = 0;
    BOOST_DESCRIBE_CLASS(ExpansionBlockStandIn, (), (blockX, blockY), (), ())
};

// Registers the stand-ins under the world-object names the sample home scene uses.
inline void RegisterHomeWorldObjectStandIns(engine::content::ContentTypes& types) {
    types.Component<WorldObjectStandIn>("ComeBackTomorrowGiftEntityBehaviour");
    types.Component<ExpansionBlockStandIn>("ExpansionObstacleBehaviour");
}

}  // namespace tamrows::client::testing
