/*
 * Ties a camera glide to the hole in a screen's overlay. Start moves the camera, punches the hole
 * and launches a routine that marks the overlay's mesh dirty each frame. That routine has no end
 * of its own, so the move's callback, a new Start or Stop must end it through the shared handle
 * refresh_.
 */
#include "client/screens/home/production/detail/entity_focus.h"

#include "client/gui/core/gui_context.h"
#include "client/world/world_controller.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_task.h"

namespace tamrows::client::production_detail {

namespace {

engine::loop::RoutineTask RebuildEveryFrame(engine::core::ObjectRef<ScreenFade> fade) {
    while (true) {
        if (ScreenFade* overlay = fade.Get()) overlay->MarkMeshDirty();
        co_yield engine::loop::NextFrame{};
    }
}

}  // namespace

void EntityFocus::Start(engine::core::Component& host, ScreenFade* fade, engine::math::Vector3 centre,
                        const ScreenFade::Box& box, float zoom, engine::math::Vector2 screenPos) {
    if (WorldController* world = WorldController::Instance()) {
        engine::core::ObjectRef<engine::core::Component> alive(&host);
        // The callback uses this, which lives inside the host component, so it first checks that
        // the host still exists.
        world->cameraController.MoveCameraTo(centre, zoom, screenPos, [alive, this](bool) {
            if (alive.Get() != nullptr) StopRefresh();
        });
    }
    if (fade != nullptr) fade->PunchHole(box);
    // Must come before refresh_ is overwritten below, or the handle of an earlier endless routine
    // would be lost.
    StopRefresh();
    // The move may have ended at once (nothing to glide over): then there is nothing to follow.
    WorldController* world = WorldController::Instance();
    if (world == nullptr || !world->cameraController.hasControlRoutine()) return;
    if (GuiContext* context = GuiContext::Existing(); context != nullptr && host.Owner().ActiveInHierarchy()) {
        refresh_ = context->routines().Start(host, RebuildEveryFrame(fade));
    }
}

void EntityFocus::StopRefresh() {
    if (!refresh_) return;
    if (GuiContext* context = GuiContext::Existing()) context->routines().Stop(refresh_);
    refresh_ = {};
}

void EntityFocus::Stop() {
    StopRefresh();
    if (WorldController* world = WorldController::Instance()) world->cameraController.StopControlRoutine();
}

}  // namespace tamrows::client::production_detail
