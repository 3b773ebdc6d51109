/*
 * Reaches the player's offer records through the profile's module named "Offers", cross-casting it
 * to the facts interface so that callers need not know the module's type.
 */
#include "shared/configs/live/offers/offer_facts.h"

#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"

namespace tamrows::configs {

IOfferFacts& IOfferFacts::Of(korv::Profile& profile, bool readOnly) {
    korv::ModuleBase& module = profile.GetModule("Offers", readOnly);
    auto* facts = dynamic_cast<IOfferFacts*>(&module);
    if (!facts) throw korv::InvalidOperationException("The Offers module does not provide the offer records");
    return *facts;
}

IOfferFacts* IOfferFacts::Current(bool readOnly) {
    korv::Profile* profile = korv::Profile::current();
    // Null means only that no profile is current; a missing or unsuitable module still throws out
    // of Of.
    return profile ? &Of(*profile, readOnly) : nullptr;
}

}  // namespace tamrows::configs
