/*
 * Checks that the module name is registered before asking the profile for it, then casts across to
 * the facts interface.
 */
#include "shared/profile/game_events.h"

#include "shared/runtime/profile.h"

namespace tamrows {

const ITimepressingStartupFacts* ITimepressingStartupFacts::Of(korv::Profile& profile) {
    if (!korv::ModuleBase::ModuleExists("GameEvents")) return nullptr;
    return dynamic_cast<const ITimepressingStartupFacts*>(&profile.GetModule("GameEvents", true));
}

}  // namespace tamrows
