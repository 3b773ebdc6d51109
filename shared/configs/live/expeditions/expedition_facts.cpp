#include "shared/configs/live/expeditions/expedition_facts.h"

#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/framework/extended/profile.h"

namespace tamrows::configs {

void IExpeditionFacts::DoRemoveExpedition(const ExpeditionData&, korv::Timestamp) {
    throw korv::NotSupportedException("The Expedition module does not remove expeditions");
}

IExpeditionFacts& IExpeditionFacts::Of(korv::Profile& profile, bool readOnly) {
    korv::ModuleBase& module = profile.GetModule("Expedition", readOnly);
    auto* facts = dynamic_cast<IExpeditionFacts*>(&module);
    if (!facts) throw korv::InvalidOperationException("The Expedition module does not provide the node facts");
    return *facts;
}

IExpeditionFacts* IExpeditionFacts::Current(bool readOnly) {
    korv::Profile* profile = korv::Profile::current();
    return profile ? &Of(*profile, readOnly) : nullptr;
}

}  // namespace tamrows::configs
