#include "shared/configs/live/offers/ads_config.h"

namespace tamrows::configs {

void AdvertisementData::Init() {
    GameItem::Init();
    rewards.clear();
    rewards.reserve(weightedRewards.size());
    for (const auto& weighted : weightedRewards) rewards.push_back(weighted.item);
}

}  // namespace tamrows::configs
