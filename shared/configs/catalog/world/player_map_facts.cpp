#include "shared/configs/catalog/world/player_map_facts.h"

#include "shared/framework/extended/profile.h"

namespace tamrows::configs {

IPlayerMapFacts* IPlayerMapFacts::Current(bool readOnly) {
    korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr || !korv::ModuleBase::ModuleExists("PlayerMap")) return nullptr;
    return dynamic_cast<IPlayerMapFacts*>(&profile->GetModule("PlayerMap", readOnly));
}

}  // namespace tamrows::configs
