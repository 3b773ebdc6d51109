/*
 * Extends the speed-up tooltip with a reward list, which is filled only for entities that
 * implement IDecorTooltipReward.
 */
#include "client/world_objects/tooltips/decor_entity_tooltip.h"

#include <vector>


namespace tamrows::client {

DecorEntityTooltip* DecorEntityTooltip::Show(EntityBehaviour& entity) {
    return ShowRaw<DecorEntityTooltip>(entity, {}, {}, ShowTooltipMode::Normal).result.Get();
}

void DecorEntityTooltip::SetData(EntityBehaviour& entity) {
    SpeedupTooltip::SetData(entity);
    if (const auto* rewarded = dynamic_cast<const IDecorTooltipReward*>(&entity)) {
        const configs::ItemStack reward = rewarded->decorTooltipReward();
        // None becomes an empty list rather than a row holding None, which also clears a reward
        // listed by an earlier fill.
        rewardList.SetData(reward == configs::ItemStack::None ? std::vector<configs::ItemStack>()
                                                              : std::vector<configs::ItemStack>{reward});
    }
}

}  // namespace tamrows::client
