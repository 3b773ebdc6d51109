/*
 * Finds the "Scenes" module by name, checking that it is registered before asking the profile for
 * it.
 */
#include "shared/profile/current_scene_facts.h"

#include "shared/runtime/profile.h"

namespace tamrows {

const ICurrentSceneFacts* ICurrentSceneFacts::Of(korv::Profile& profile) {
    if (!korv::ModuleBase::ModuleExists("Scenes")) return nullptr;
    return dynamic_cast<const ICurrentSceneFacts*>(&profile.GetModule("Scenes", true));
}

}  // namespace tamrows
