#include "shared/configs/catalog/world/clearables.h"

namespace tamrows::configs {

std::vector<ItemStack> ObstacleData::GetRewards() const {
    if (!clearAward.empty()) return clearAward;
    return {ItemStack::Item(energyItem.get(), 1)};
}

}  // namespace tamrows::configs
