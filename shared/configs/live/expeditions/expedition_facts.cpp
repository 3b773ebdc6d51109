/*
 * Finds the player's Expedition module and supplies throwing defaults for the operations a module
 * may leave out. Current takes the current profile and passes it to Of, which fetches the module
 * by name and casts it to this interface.
 */
#include "shared/configs/live/expeditions/expedition_facts.h"

#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/runtime/profile.h"

namespace tamrows::configs {

void IExpeditionFacts::DoRemoveExpedition(const ExpeditionData&, korv::Timestamp) {
    throw korv::NotSupportedException("The Expedition module does not remove expeditions");
}

ExpeditionState IExpeditionFacts::GetExpeditionState(const ExpeditionData&) const {
    throw korv::NotSupportedException("The Expedition module keeps no expedition states");
}

void IExpeditionFacts::ResetExpedition(const ExpeditionData&) {
    throw korv::NotSupportedException("The Expedition module does not reset expeditions");
}

void IExpeditionFacts::StartEventExpedition(const ExpeditionData&, const ExpeditionGameEventData&) {
    throw korv::NotSupportedException("The Expedition module does not start event expeditions");
}

IExpeditionFacts& IExpeditionFacts::Of(korv::Profile& profile, bool readOnly) {
    korv::ModuleBase& module = profile.GetModule("Expedition", readOnly);
    // The pointer form of the cast gives null on a mismatch, so the error below can name the cause
    // instead of std::bad_cast.
    auto* facts = dynamic_cast<IExpeditionFacts*>(&module);
    if (!facts) throw korv::InvalidOperationException("The Expedition module does not provide the node facts");
    return *facts;
}

IExpeditionFacts* IExpeditionFacts::Current(bool readOnly) {
    korv::Profile* profile = korv::Profile::current();
    // Null means only that there is no profile; exceptions from Of pass through, so a caller's
    // null test does not cover an unregistered module.
    return profile ? &Of(*profile, readOnly) : nullptr;
}

}  // namespace tamrows::configs
