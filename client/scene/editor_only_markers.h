#pragma once

#include <boost/describe/class.hpp>

#include "engine/core/scene_object.h"

namespace tamrows::client {

// Marks an authoring-only object: when the component is created in the running game, its whole
// scene object is destroyed at once.
class EditorOnlySceneNode final : public engine::core::Component {
public:
    void OnCreated() override;
    BOOST_DESCRIBE_CLASS(EditorOnlySceneNode, (), (), (), ())
};

// Marks an authoring-only component: when created in the running game it destroys only itself, at once.
class EditorOnlyComponent final : public engine::core::Component {
public:
    void OnCreated() override;
    BOOST_DESCRIBE_CLASS(EditorOnlyComponent, (), (), (), ())
};

// Marks a template that must be edited as a template; no behaviour at run time.
class MustEditBlueprint final : public engine::core::Component {
public:
    BOOST_DESCRIBE_CLASS(MustEditBlueprint, (), (), (), ())
};

}  // namespace tamrows::client
