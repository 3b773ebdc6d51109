#pragma once

#include "engine/math/matrix4x4.h"

namespace engine::render {

// The projection immediate texture draws use (Draw::TexturePixels), with a stack to keep and give
// back the one in force. It starts as the identity. Main thread.
class Projection {
public:
    // Keeps the current projection on the stack.
    static void Push();
    // Makes the last kept projection current again. Throws RenderError when nothing was kept.
    static void Pop();
    // A pixel projection for a target of `width` × `height`: x from 0 at the left to `width`, y from
    // 0 at the top to `height` at the bottom. Asserts for a side of 0.
    static void LoadPixel(float width, float height);
    static void Set(const math::Matrix4x4& projection);
    static const math::Matrix4x4& Current();
};

}  // namespace engine::render
