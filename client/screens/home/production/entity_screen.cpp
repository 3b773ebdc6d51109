#include "client/screens/home/production/entity_screen.h"

#include "client/gui/core/gui_context.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/world_controller.h"

namespace tamrows::client {

ScreenFade::Box EntityScreenBase::EntityBox(const EntityBehaviour& entity) {
    if (const RendererGroup* group = entity.rendererGroup()) {
        const engine::math::Box bounds = group->GetBounds();
        return {bounds.centre, bounds.extents};
    }
    return {entity.centerInWorldSpace(), {0, 0, 0}};
}

korv::Task<void> EntityScreenBase::OnOpen() {
    if (WorldController* world = WorldController::Instance()) world->cameraController.RecordZoomLevel();
    FocusTarget();
    return UIScreen<>::OnOpen();
}

void EntityScreenBase::FocusTarget() {
    EntityBehaviour* entity = target();
    if (entity == nullptr) return;
    if (WorldController* world = WorldController::Instance()) {
        engine::core::ObjectRef<EntityScreenBase> self(this);
        world->cameraController.MoveCameraTo(entity->centerInWorldSpace(), zoom(), screenPos(), [self](bool) {
            if (EntityScreenBase* screen = self.Get()) screen->StopMoveRefresh();
        });
    }
    if (ScreenFade* overlay = fade.Get()) overlay->PunchHole(EntityBox(*entity));
    StopMoveRefresh();
    // The move may have ended at once (nothing to glide over): then there is nothing to follow.
    WorldController* world = WorldController::Instance();
    if (world == nullptr || !world->cameraController.hasControlRoutine()) return;
    if (GuiContext* context = GuiContext::Existing(); context != nullptr && Owner().ActiveInHierarchy()) {
        moveRefresh_ = context->routines().Start(*this, MoveRefreshRoutine());
    }
}

engine::loop::RoutineTask EntityScreenBase::MoveRefreshRoutine() {
    while (true) {
        if (ScreenFade* overlay = fade.Get()) overlay->MarkMeshDirty();
        co_yield engine::loop::NextFrame{};
    }
}

void EntityScreenBase::StopMoveRefresh() {
    if (!moveRefresh_) return;
    if (GuiContext* context = GuiContext::Existing()) context->routines().Stop(moveRefresh_);
    moveRefresh_ = {};
}

void EntityScreenBase::Close() {
    StopMoveRefresh();
    if (WorldController* world = WorldController::Instance()) world->cameraController.StopControlRoutine();
    UIScreen<>::Close();
}

}  // namespace tamrows::client
