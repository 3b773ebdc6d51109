#pragma once

#include <functional>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/math/shapes.h"

namespace tamrows::client {

// Bounding boxes of scene objects. Main thread only: CalculateBounds refills shared lists.
class SceneNodeUtils {
public:
    // Destroys the object's children (at the end of the frame), from the last index down to 0,
    // skipping those for which a given filter of (child, index) answers false; walking backwards
    // keeps the indexes of the children not yet visited stable.
    static void DestroyAllChild(engine::core::SceneObject& obj,
                                const std::function<bool(engine::core::SceneObject&, int)>& filter = {});

    // Without `valid`, `bounds` becomes `other` and `valid` true; otherwise `bounds` grows to hold
    // `other` too.
    static void EncapsulateBounds(engine::math::Box& bounds, bool& valid, const engine::math::Box& other);

    // The world box of `go` and its descendants (inactive ones too with `includeInvisible`): the
    // solid colliders' boxes when there are any, else the flat colliders', else the displays';
    // with none of them a zero-size box at the object's position. Its top is lowered to at most
    // `maxHeight` above the object's position, keeping the bottom.
    static engine::math::Box CalculateBounds(const engine::core::SceneObject& go,
                                             float maxHeight = std::numeric_limits<float>::infinity(),
                                             bool includeInvisible = false);
};

}  // namespace tamrows::client
