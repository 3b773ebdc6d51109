#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/profile/requirement.h"

namespace tamrows {

const configs::ExpeditionNode* Requirement::GetNpeExpeditionNode(configs::NewPlayerExperienceProgression progression) {
    if (progression == configs::NewPlayerExperienceProgression::None) return nullptr;
    std::shared_ptr<configs::NewPlayerExperienceConfig> npe;
    if (!configs::NewPlayerExperienceConfig::IsNewPlayerExperienceActive(npe)) return nullptr;
    // The experience's own node of the step; the A/B replacement of step nodes joins the
    // experience's node lookup.
    const auto index = static_cast<std::size_t>(progression);
    return index < npe->progressionNodes.size() ? npe->progressionNodes[index].get() : nullptr;
}

Requirement Requirement::NpeRequirement(configs::NewPlayerExperienceProgression progression) {
    if (progression == configs::NewPlayerExperienceProgression::None) return None();
    return ExpeditionNode(GetNpeExpeditionNode(progression), false);
}

}  // namespace tamrows
