/*
 * Turns a progression step into the node the active experience binds to it, and that node into a
 * requirement.
 */
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/profile/requirement.h"

namespace tamrows {

const configs::ExpeditionNode* Requirement::GetNpeExpeditionNode(configs::NewPlayerExperienceProgression progression) {
    if (progression == configs::NewPlayerExperienceProgression::None) return nullptr;
    std::shared_ptr<configs::NewPlayerExperienceConfig> npe;
    if (!configs::NewPlayerExperienceConfig::IsNewPlayerExperienceActive(npe)) return nullptr;
    // The temporary shared pointer ends here, so the raw pointer is valid only while another
    // owner, such as progressionNodes, holds the node.
    return npe->GetProgressionNode(progression).get();
}

Requirement Requirement::NpeRequirement(configs::NewPlayerExperienceProgression progression) {
    if (progression == configs::NewPlayerExperienceProgression::None) return None();
    return ExpeditionNode(GetNpeExpeditionNode(progression), false);
}

}  // namespace tamrows
