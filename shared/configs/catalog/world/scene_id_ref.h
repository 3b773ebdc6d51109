#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/profile/scene_id.h"

namespace tamrows::configs {

class SceneData;

// The base of every config that an object placed in a scene refers to.
class EntityData : public GameItem {
public:
    BOOST_DESCRIBE_CLASS(EntityData, (GameItem), (), (), ())
};

// One object of one scene: the scene config and the object's scene id. The default names nothing.
struct SceneIdRef {
    std::shared_ptr<SceneData> scene;
    SceneId id = SceneId::None;

    SceneIdRef() = default;
    SceneIdRef(std::shared_ptr<SceneData> sceneData, std::int32_t sceneId)
        : scene(std::move(sceneData)), id(static_cast<SceneId>(sceneId)) {}

    // Equal ids and equal scene configs (both none, or the same item id).
    friend bool operator==(const SceneIdRef& a, const SceneIdRef& b) noexcept;
    // scene's item id x 437 (0 without a scene) + id, wrapping in 32 bits.
    std::int32_t GetHashCode() const noexcept;
    // No scene, or id 0.
    bool empty() const noexcept { return !scene || id == SceneId::None; }

    BOOST_DESCRIBE_CLASS(SceneIdRef, (), (scene, id), (), ())
};

}  // namespace tamrows::configs
