/*
 * Keeps a world tooltip registered with the world controller from opening to closing, and decides
 * whether a new selection closes it. Without a controller the registration is skipped and the
 * tooltip still opens and closes. The cash confirmation test is a slot shared by all tooltips,
 * which other code fills through the returned reference.
 */
#include "client/widgets/tooltips/tooltip_base.h"

#include "client/kernel/engine_seams.h"
#include "client/world/world_controller.h"
#include "engine/ui/pointer_events.h"

namespace tamrows::client {

korv::Task<void> TooltipBase::OnOpen() {
    openFrame_ = Engine::Clock().frameCount();
    if (WorldController* controller = WorldController::Instance()) {
        controller->RemoveTooltip(*this);  // an update of an open tooltip keeps one registration
        controller->AddTooltip(*this);
    }
    return UIBlueprint<>::OnOpen();
}

void TooltipBase::Close() {
    if (WorldController* controller = WorldController::Instance()) controller->RemoveTooltip(*this);
    UIBlueprint<>::Close();
}

std::function<bool(const engine::core::SceneObject&)>& TooltipBase::InsideCashConfirmation() {
    static std::function<bool(const engine::core::SceneObject&)> slot;
    return slot;
}

bool TooltipBase::IsTargetClosingTootlip(engine::core::SceneObject* selected, engine::core::SceneObject& current) {
    if (selected == nullptr) return true;
    const auto& inside = InsideCashConfirmation();
    // Calling an empty std::function throws, so the slot is tested first; while it is empty, any
    // selection closes the tooltip.
    if (!inside || !inside(*selected)) return true;
    if (engine::ui::PointerEvents* events = engine::ui::PointerEvents::Current()) events->SetSelected(&current);
    return false;
}

}  // namespace tamrows::client
