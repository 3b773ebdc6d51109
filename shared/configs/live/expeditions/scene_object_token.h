#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/world/scene_id_ref.h"

namespace tamrows::configs {

// A scene object named in a request: its scene and its object id in that scene.
struct SceneObjectToken {
    std::shared_ptr<SceneData> scene;
    SceneId id = SceneId::None;

    // The scene object reference it names.
    SceneIdRef ref() const { return SceneIdRef(scene, static_cast<std::int32_t>(id)); }
    // Raises the assertion error "Object is not accessible" unless the object can be reached in
    // its scene's progress: the player has progress in the scene (IScenesFacts) and the object is
    // not cleared.
    void CheckAccessible() const;

    BOOST_DESCRIBE_CLASS(SceneObjectToken, (), (scene, id), (), ())
};

}  // namespace tamrows::configs
