/*
 * Finds the discount interface on the profile's "Scenes" module, for reading through Of and for
 * changing through CurrentForUpdate.
 */
#include "shared/configs/live/offers/obstacle_discount_facts.h"

#include "shared/configs/catalog/core/module_facts.h"

namespace tamrows::configs {

const IObstacleDiscountFacts* IObstacleDiscountFacts::Of(korv::Profile& profile) {
    return ModuleFactsOf<IObstacleDiscountFacts>(profile, "Scenes");
}

IObstacleDiscountFacts* IObstacleDiscountFacts::CurrentForUpdate() {
    korv::Profile* profile = korv::Profile::current();
    // Both checks precede GetModule, so a missing profile or unregistered module ends in null.
    if (profile == nullptr || !korv::ModuleBase::ModuleExists("Scenes")) return nullptr;
    return dynamic_cast<IObstacleDiscountFacts*>(&profile->GetModule("Scenes", false));
}

}  // namespace tamrows::configs
