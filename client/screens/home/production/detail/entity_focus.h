#pragma once

#include "client/gui/core/screen_fade.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/math/vector.h"

namespace tamrows::client::production_detail {

// What a screen over a world object does with the camera and its dim overlay: the world camera
// glides to the object (camera size and screen position as given), the overlay's hole is punched
// over the object's box, and while the glide runs the hole's geometry is rebuilt every frame so it
// follows the object on the view. Stop ends the rebuilding and the glide where the camera stands.
// Kept as a member of the screen component that runs it. Main thread.
class EntityFocus {
public:
    void Start(engine::core::Component& host, ScreenFade* fade, engine::math::Vector3 centre, const ScreenFade::Box& box,
               float zoom, engine::math::Vector2 screenPos);
    // Ends the hole's per-frame rebuild (the glide goes on).
    void StopRefresh();
    // Ends the rebuild and drops the camera's scripted move.
    void Stop();

private:
    engine::loop::RoutineHandle refresh_;
};

}  // namespace tamrows::client::production_detail
