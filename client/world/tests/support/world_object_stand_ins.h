#pragma once

#include <boost/describe/class.hpp>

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

// Registers the stand-in under the world-object names the sample home scene uses.
inline void RegisterHomeWorldObjectStandIns(engine::content::ContentTypes& types) {
    types.Component<WorldObjectStandIn>("ComeBackTomorrowGiftEntityBehaviour");
}

}  // namespace tamrows::client::testing
