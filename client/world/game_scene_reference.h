#pragma once

#include <compare>

#include <boost/describe/class.hpp>

#include "client/world/entity/entity_controller.h"
#include "engine/core/object_ref.h"
#include "shared/profile/scene_id.h"

namespace tamrows::client {

class GameScene;

// An authored entity of a scene's entity list with its scene id; ordered by the id.
struct GameSceneReference {
    SceneId id = SceneId::None;
    engine::core::ObjectRef<EntityController> target;

    // Compares the ids as integers.
    int CompareTo(const GameSceneReference& other) const {
        const auto a = static_cast<std::int32_t>(id), b = static_cast<std::int32_t>(other.id);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    friend bool operator<(const GameSceneReference& a, const GameSceneReference& b) { return a.CompareTo(b) < 0; }
};
BOOST_DESCRIBE_STRUCT(GameSceneReference, (), (id, target))

// The base of the components on a scene's root object that the scene tells once it has loaded
// (after its entities, render textures and preset). Main thread.
class GameSceneComponent : public engine::core::Component {
public:
    virtual void SceneLoaded(GameScene& scene) = 0;

    BOOST_DESCRIBE_CLASS(GameSceneComponent, (), (), (), ())
};

}  // namespace tamrows::client
