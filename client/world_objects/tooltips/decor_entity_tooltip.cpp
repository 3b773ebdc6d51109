#include "client/world_objects/tooltips/decor_entity_tooltip.h"

#include <vector>


namespace tamrows::client {

DecorEntityTooltip* DecorEntityTooltip::Show(EntityBehaviour& entity) {
    return ShowRaw<DecorEntityTooltip>(entity, {}, {}, ShowTooltipMode::Normal).result.Get();
}

void DecorEntityTooltip::SetData(EntityBehaviour& entity) {
    SpeedupTooltip::SetData(entity);
    if (const auto* rewarded = dynamic_cast<const IDecorTooltipReward*>(&entity)) {
        rewardList.SetData(std::vector<configs::ItemStack>{rewarded->decorTooltipReward()});
    }
}

}  // namespace tamrows::client
