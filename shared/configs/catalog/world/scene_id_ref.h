#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/framework/configloader/config_type.h"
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
    // The object's config: null without a scene, else scene->GetEntityData<GameItem>(id).
    std::shared_ptr<GameItem> TryGetEntityData() const;
    // The icon of the object's config, or null.
    std::shared_ptr<Icon> TryGetIcon() const;
    // True without a scene, without an obstacle extra record of the object or without its
    // prerequisite; else whether the prerequisite node is completed.
    bool IsUnlocked() const;

    BOOST_DESCRIBE_CLASS(SceneIdRef, (), (scene, id), (), ())
};

}  // namespace tamrows::configs

// Hashes a reference by its GetHashCode, so references key unordered containers.
template <>
struct std::hash<tamrows::configs::SceneIdRef> {
    std::size_t operator()(const tamrows::configs::SceneIdRef& ref) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(ref.GetHashCode()));
    }
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::EntityData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SceneIdRef)
