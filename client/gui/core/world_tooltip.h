#pragma once

#include <cstdint>

#include "engine/core/scene_object.h"

namespace tamrows::client {

// An open world tooltip, as the world controller's registry sees it: the frame it opened in, its
// scene object (a destroyed one is skipped) and its closing, which takes it out of the registry.
// The world tooltips' base implements it (so it sits below the world, with the screens); the
// world controller keeps them. Main thread.
class IWorldTooltip {
public:
    virtual ~IWorldTooltip() = default;
    virtual std::int64_t openFrame() const = 0;
    virtual void Close() = 0;
    virtual engine::core::SceneObject& tooltipObject() const = 0;
};

}  // namespace tamrows::client
