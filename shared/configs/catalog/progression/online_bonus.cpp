#include "shared/configs/catalog/progression/online_bonus.h"

#include "shared/configs/catalog/world/detail/loaded_instance.h"

namespace tamrows::configs {

std::shared_ptr<OnlineBonusData> OnlineBonusData::Instance() { return detail::LastLoaded<OnlineBonusData>(); }

}  // namespace tamrows::configs
