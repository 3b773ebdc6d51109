/*
 * Gives tooltips over map entities their shared behaviour: a deferred camera move, a timed close,
 * the entity highlight and the close that follows the entity's disappearance. The camera move goes
 * through the frame schedule and the timed close through the GUI context's routines, while OnFrame
 * watches the bound entity.
 */
#include "client/widgets/tooltips/entity_tooltip.h"

#include <exception>

#include "client/gui/core/gui_context.h"
#include "client/kernel/frame_schedule.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/world_controller.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

EntityTooltip<void>::~EntityTooltip() {
    // The queued camera move holds a plain pointer to this tooltip, so it must leave the schedule
    // before the object is gone.
    if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->UnscheduleAllOf(this);
}

void EntityTooltip<void>::MoveCamera() {
    if (FrameSchedule* schedule = FrameSchedule::Instance()) {
        schedule->ScheduleNextFrameUnique(Action::Of<&EntityTooltip<void>::ActualMoveCamera>(this));
    }
}

void EntityTooltip<void>::ActualMoveCamera() {
    WorldController* world = WorldController::Instance();
    if (world == nullptr) return;
    const engine::ui::UiRect* rect = Owner().Get<engine::ui::UiRect>();
    // The tooltip's own rectangle is preferred; one from its children serves when it has none.
    if (rect == nullptr) rect = Owner().FindInChildren<engine::ui::UiRect>(true);
    if (rect != nullptr) world->cameraController.MoveCameraToShowRect(*rect);
}

void EntityTooltip<void>::AutoCloseTooltip() {
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr) return;
    // Stopping first restarts the countdown: a second call 3 seconds after the first closes the
    // tooltip at 8 seconds, not 5. It stops every routine of this tooltip, including those a
    // derived class started here.
    context->routines().StopAll(*this);
    if (Owner().ActiveInHierarchy()) context->routines().Start(*this, CloseLater());
}

engine::loop::RoutineTask EntityTooltip<void>::CloseLater() {
    co_yield engine::loop::Seconds(kAutoCloseSeconds);
    Close();
}

void EntityTooltip<void>::SetSelectionHighlight(const EntityBehaviour* entity, bool selected) {
    RendererGroup* group = entity != nullptr ? entity->rendererGroup() : nullptr;
    if (group == nullptr) return;
    if (!selected) {
        group->setCurrentEffect(nullptr);
        return;
    }
    std::shared_ptr<GameFeelParameters> parameters;
    try {
        parameters = GameFeelParameters::Instance();
    } catch (const std::exception&) {
        // No singletons catalogue: nothing to highlight with.
    }
    // The catalogue keeps the parameters (and so the effect template) while they are loaded.
    if (parameters != nullptr) group->setCurrentEffect(&parameters->obstacleSelected);
}

void EntityTooltip<void>::OnFrame() {
    // `bound_` tells an entity that has gone from one that was never bound, since both read as
    // null. Clearing it before Close makes this path run once per binding.
    if (bound_ && entity_.Get() == nullptr && !closing) {
        bound_ = false;
        Close();
    }
}

void EntityTooltip<void>::OnDestroying() {
    if (WorldController* world = WorldController::Instance()) world->RemoveTooltip(*this);
    TooltipBase::OnDestroying();
}

}  // namespace tamrows::client
