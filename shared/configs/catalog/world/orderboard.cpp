#include "shared/configs/catalog/world/orderboard.h"

#include "shared/configs/catalog/world/detail/loaded_instance.h"

namespace tamrows::configs {

std::shared_ptr<OrderboardData> OrderboardData::Instance() { return detail::LastLoaded<OrderboardData>(); }

}  // namespace tamrows::configs
