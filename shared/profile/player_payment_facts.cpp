/*
 * Checks that the name is registered before asking the profile, so a missing payments module gives
 * null, not an exception.
 */
#include "shared/profile/player_payment_facts.h"

#include "shared/runtime/profile.h"

namespace tamrows {

const IPlayerPaymentFacts* IPlayerPaymentFacts::Of(korv::Profile& profile) {
    if (!korv::ModuleBase::ModuleExists("Payments")) return nullptr;
    return dynamic_cast<const IPlayerPaymentFacts*>(&profile.GetModule("Payments", true));
}

}  // namespace tamrows
