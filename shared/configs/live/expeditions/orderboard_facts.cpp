/*
 * Looks up the current player's order board module by its name and hands it out as the interface
 * the quest-order rules use.
 */
#include "shared/configs/live/expeditions/orderboard_facts.h"

#include "shared/runtime/profile.h"

namespace tamrows::configs {

IOrderboardFacts* IOrderboardFacts::Current(bool readOnly) {
    korv::Profile* profile = korv::Profile::current();
    if (!profile || !korv::ModuleBase::ModuleExists("Orderboard")) return nullptr;
    return dynamic_cast<IOrderboardFacts*>(&profile->GetModule("Orderboard", readOnly));
}

}  // namespace tamrows::configs
