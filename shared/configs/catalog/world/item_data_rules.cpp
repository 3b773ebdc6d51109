// The item rules that read the new-player experience and the expedition nodes (declared with
// ItemData below the config library).

#include "shared/configs/catalog/item_data.h"

#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/economy/inventory.h"
#include "shared/profile/requirement.h"

namespace tamrows::configs {

bool ItemData::AvailableAtLevel(std::int32_t playerLevel, const NewPlayerExperienceConfig* npe) const {
    // A maxLevel of 0 means no upper limit. The limit is inclusive: with 10, a level 10 player
    // passes and a level 11 player does not.
    if (maxLevel != 0 && maxLevel < playerLevel) return false;
    return playerLevel >= (npe ? npe->GetItemLevel(this, level) : level);
}

bool ItemData::AvailableAtCurrentLevel() const {
    const std::int32_t playerLevel = Inventory::InstanceReadonly().level;
    std::shared_ptr<NewPlayerExperienceConfig> npe;
    // Only the config pointer matters here; if it stays null, the item's own level applies.
    NewPlayerExperienceConfig::IsNewPlayerExperienceActive(npe);
    return AvailableAtLevel(playerLevel, npe.get());
}

bool ItemData::SafeForGeneratingInOrder(bool useSafeLevel) const {
    // A new-player prerequisite replaces orderPrerequisite entirely, even when its lookup finds no
    // node, in which case the item has no gate.
    const ExpeditionNode* gate = npeOrderPrerequisite != NewPlayerExperienceProgression::None
                                     ? Requirement::GetNpeExpeditionNode(npeOrderPrerequisite)
                                     : orderPrerequisite.get();
    if (!gate) return true;
    // With orderSafeLevel 12, a level 12 player passes although the node is not completed; 0 turns
    // this shortcut off.
    if (useSafeLevel && orderSafeLevel > 0 && Inventory::InstanceReadonly().level >= orderSafeLevel) return true;
    return gate->completed();
}

}  // namespace tamrows::configs
