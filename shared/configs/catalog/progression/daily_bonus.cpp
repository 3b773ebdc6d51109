#include "shared/configs/catalog/progression/daily_bonus.h"

#include "shared/configs/catalog/world/detail/loaded_instance.h"

namespace tamrows::configs {

std::shared_ptr<DailyBonusData> DailyBonusData::Instance() { return detail::LastLoaded<DailyBonusData>(); }

}  // namespace tamrows::configs
