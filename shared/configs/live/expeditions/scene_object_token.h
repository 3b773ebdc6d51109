#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/profile/cloud_id.h"
#include "shared/profile/object_with_group.h"
#include "shared/framework/core/new.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows::configs {

// A scene object named in a request: its scene, its object id in that scene and the cloud cell
// through which the player reaches it.
struct SceneObjectToken {
    std::shared_ptr<SceneData> scene;
    SceneId id = SceneId::None;
    CloudId group = CloudId::None;

    // The scene object reference it names.
    SceneIdRef ref() const { return SceneIdRef(scene, static_cast<std::int32_t>(id)); }
    // The object with its cell.
    ObjectWithGroup objectWithGroup() const { return ObjectWithGroup{id, group}; }
    // The grid position of the cell `group` in the scene's cloud grid; (0, 0) without a scene.
    Vector2Int Position() const;
    // Raises the assertion error "Object is not accessible" unless the player has progress in the
    // scene (IScenesFacts) and the object is accessible there (SceneProgress::CanAccessObject).
    void CheckAccessible() const;

    BOOST_DESCRIBE_CLASS(SceneObjectToken, (), (scene, id, group), (), ())
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::SceneObjectToken> {
    static constexpr korv::SharedSerializable sharedSerializable{.valueType = true};
};

// A scene reference inside a request or a record is read by its id (GameItemSerializer), never
// made by value; the scene class is abstract, so the serializer's default creation path is given
// a form that compiles and refuses.
template <>
struct korv::New<tamrows::configs::SceneData> {
    static std::shared_ptr<tamrows::configs::SceneData> CreateShared() {
        throw korv::NotSupportedException("A scene is read by reference only");
    }
};
