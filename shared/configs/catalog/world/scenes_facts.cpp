#include "shared/configs/catalog/world/scenes_facts.h"

#include "shared/framework/extended/profile.h"

namespace tamrows::configs {

const IScenesFacts* IScenesFacts::Of(korv::Profile& profile) {
    if (!korv::ModuleBase::ModuleExists("Scenes")) return nullptr;
    return dynamic_cast<const IScenesFacts*>(&profile.GetModule("Scenes", true));
}

const IScenesFacts* IScenesFacts::Current() {
    korv::Profile* profile = korv::Profile::current();
    return profile ? Of(*profile) : nullptr;
}

IScenesFacts* IScenesFacts::CurrentForUpdate() {
    korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr || !korv::ModuleBase::ModuleExists("Scenes")) return nullptr;
    return dynamic_cast<IScenesFacts*>(&profile->GetModule("Scenes", false));
}

}  // namespace tamrows::configs
