/*
 * Connects a screen's opening and closing to the camera focus on its target entity. FocusTarget
 * passes the entity's centre and box to focus_, together with the zoom and view position that a
 * derived screen may override.
 */
#include "client/screens/home/production/entity_screen.h"

#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_controller.h"

namespace tamrows::client {

namespace {

template <class T>
ScreenFade::Box BoxOf(const T& entity) {
    if (const RendererGroup* group = entity.rendererGroup()) {
        const engine::math::Box bounds = group->GetBounds();
        return {bounds.centre, bounds.extents};
    }
    return {entity.centerInWorldSpace(), {0, 0, 0}};
}

}  // namespace

ScreenFade::Box EntityScreenBase::EntityBox(const EntityBehaviour& entity) { return BoxOf(entity); }
ScreenFade::Box EntityScreenBase::EntityBox(const EntityController& entity) { return BoxOf(entity); }

// This is no coroutine: the focus starts during the call itself, and the base task is handed back
// to the caller.
korv::Task<void> EntityScreenBase::OnOpen() {
    // Recorded before FocusTarget, because the glide may change the size.
    if (WorldController* world = WorldController::Instance()) world->cameraController.RecordZoomLevel();
    FocusTarget();
    return UIScreen<>::OnOpen();
}

void EntityScreenBase::FocusTarget() {
    EntityBehaviour* entity = target();
    if (entity == nullptr) return;
    focus_.Start(*this, fade.Get(), entity->centerInWorldSpace(), EntityBox(*entity), zoom(), screenPos());
}

void EntityScreenBase::StopMoveRefresh() { focus_.StopRefresh(); }

void EntityScreenBase::Close() {
    focus_.Stop();
    UIScreen<>::Close();
}

}  // namespace tamrows::client
