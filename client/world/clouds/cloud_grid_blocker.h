#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "shared/profile/scene_id.h"

namespace tamrows::client {

// A scene part that authoring tools ask, while they build a scene's cloud grid, whether a point
// or a straight path is blocked and by which obstacle.
class ICloudGridBlocker {
public:
    virtual ~ICloudGridBlocker() = default;
    // Whether `worldPoint` is blocked; `obstacle` names the blocking object when one does.
    virtual bool IsPointBlocked(engine::math::Vector3 worldPoint, SceneId& obstacle) const = 0;
    // Whether the path from `from` to `to` is blocked; `obstacle` names the guarding object.
    virtual bool IsPathBlocked(engine::math::Vector3 from, engine::math::Vector3 to, SceneId& obstacle) const = 0;
};

// The base of the blocker components. They serve the authoring tools only: on creation the
// component marks itself `notSaved`, so built scenes leave it out. Paths are not blocked unless a
// kind says otherwise (the obstacle id is left as it is).
class CloudGridBlocker : public engine::core::Component, public ICloudGridBlocker {
public:
    // Left out of built scenes; set on creation.
    bool notSaved = false;

    void OnCreated() override { notSaved = true; }
    bool IsPathBlocked(engine::math::Vector3, engine::math::Vector3, SceneId&) const override { return false; }

    BOOST_DESCRIBE_CLASS(CloudGridBlocker, (), (), (), ())
};

class EntityBehaviour;

// A guarded border: an open polyline on the ground (x, z) and the clearable obstacle that guards
// it. It never blocks; a path that crosses the border reports the guarding obstacle, so the
// authoring tools tie the clouds beyond the border to it. The obstacle is any entity behaviour
// here (the clearable behaviours sit above the world); its scene id is what is reported.
class CloudSceneRegion : public CloudGridBlocker {
public:
    std::vector<engine::math::Vector2> border;
    engine::core::ObjectRef<EntityBehaviour> obstacle;

    bool IsPointBlocked(engine::math::Vector3, SceneId&) const override { return false; }
    // Always false. `obstacle` = 0, or the obstacle's scene id when one is set and the flat
    // segment from → to crosses an edge of the open border.
    bool IsPathBlocked(engine::math::Vector3 from, engine::math::Vector3 to, SceneId& obstacle) const override;

    BOOST_DESCRIBE_CLASS(CloudSceneRegion, (CloudGridBlocker), (border, obstacle), (), ())
};

// A region outline (x, z) for the authoring tools; no behaviour.
class SingleSceneRegion : public engine::core::Component {
public:
    std::vector<engine::math::Vector2> border;

    BOOST_DESCRIBE_CLASS(SingleSceneRegion, (), (border), (), ())
};

}  // namespace tamrows::client
