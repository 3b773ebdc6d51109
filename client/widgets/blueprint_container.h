#pragma once

#include <boost/describe/class.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

// A serializable holder that keeps one instance of a chosen object template under a container
// object. The instance is made by code, so it is never written with the scene. Main thread.
class BlueprintContainer {
public:
    engine::core::ObjectRef<engine::core::SceneObject> container;
    // The chosen template, or none.
    engine::core::ObjectRef<engine::core::SceneObject> blueprint;
    // Its current instance, or none.
    engine::core::ObjectRef<engine::core::SceneObject> blueprintInstance;

    // Nothing when `newBlueprint` is the current template. Otherwise the old instance is
    // destroyed, the template replaced, and (when there is a new template and a container) an
    // instance made under the container, keeping the template's local pose, and marked not saved.
    void SetBlueprint(engine::core::SceneObject* newBlueprint);

    BOOST_DESCRIBE_CLASS(BlueprintContainer, (), (container, blueprint, blueprintInstance), (), ())
};

}  // namespace tamrows::client
