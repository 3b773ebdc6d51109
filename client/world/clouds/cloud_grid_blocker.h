#pragma once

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
};

}  // namespace tamrows::client
