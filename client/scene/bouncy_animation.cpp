/*
 * Runs the wobble as a coroutine that holds its target only through an object reference and
 * resolves it afresh after each wait, because the target can be destroyed while the routine is
 * suspended.
 */
#include "client/scene/bouncy_animation.h"

#include <cmath>
#include <numbers>

#include "client/kernel/engine_seams.h"
#include "client/kernel/routine_wrap.h"
#include "engine/core/object_ref.h"

namespace tamrows::client {

engine::loop::RoutineTask BouncyAnimation(engine::core::SceneObject& target, bool instant) {
    using engine::math::Quaternion;
    using engine::math::Vector3;
    const engine::core::ObjectRef<engine::core::SceneObject> ref(&target);
    const engine::loop::Seconds wait(RoutineWrap::WaitFor5s.seconds);
    if (!instant) co_yield wait;
    for (;;) {
        for (float t = 0; t < 2; t += 3 * Engine::Clock().frameDuration()) {
            engine::core::SceneObject* node = ref.Get();
            if (node == nullptr) co_return;
            // b rises and falls smoothly: t = 0.5 gives b = 0.5, about 3.5 degrees and scale 1.05;
            // t = 1 gives b = 1, -10 degrees and scale 1.1.
            float b = t <= 1 ? t : 2 - t;
            b = b * b * (3 - 2 * b);
            const float degrees = 10 * std::sin(1.5f * std::numbers::pi_v<float> * t) * b;
            node->localRotation = Quaternion::FromAxisAngle({0, 0, 1}, degrees);
            const float scale = 1 + 0.1f * b;
            node->localScale = Vector3{scale, scale, scale};
            co_yield engine::loop::NextFrame{};
        }
        // The last pass stops short of t = 2, so the rest pose is set exactly here.
        engine::core::SceneObject* node = ref.Get();
        if (node == nullptr) co_return;
        node->localRotation = Quaternion::Identity();
        node->localScale = Vector3{1, 1, 1};
        co_yield wait;
    }
}

}  // namespace tamrows::client
