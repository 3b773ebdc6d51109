/*
 * Ties a dynamite's armed state to a tooltip: whichever way Close is reached, it first tells the
 * dynamite kept by SetData, then closes the tooltip.
 */
#include "client/world_objects/tooltips/fixed_dynamite_confirm_tooltip.h"

#include "client/world_objects/explosives/fixed_dynamite_behaviour.h"

namespace tamrows::client {

GUIPromise<FixedDynamiteConfirmTooltip> FixedDynamiteConfirmTooltip::Show(FixedDynamiteBehaviour& owner) {
    return ShowRaw<FixedDynamiteConfirmTooltip>(owner, {}, {}, ShowTooltipMode::Normal);
}

void FixedDynamiteConfirmTooltip::SetData(FixedDynamiteBehaviour& owner) { dynamite = &owner; }

void FixedDynamiteConfirmTooltip::Close() {
    if (FixedDynamiteBehaviour* held = dynamite.Get()) held->OnConfirmClosed();
    EntityTooltip<FixedDynamiteBehaviour>::Close();
}

// Finishes once the tooltip's close task does, so awaiting it waits out the confirmation. The
// dynamite is taken by reference and used before the first suspension only.
korv::Task<void> ShowFixedDynamiteConfirm(FixedDynamiteBehaviour& dynamite) {
    const GUIPromise<FixedDynamiteConfirmTooltip> promise = FixedDynamiteConfirmTooltip::Show(dynamite);
    co_await promise.CloseTask();
}

}  // namespace tamrows::client
