#include "shared/configs/catalog/world/plane_data.h"

#include "shared/configs/catalog/world/detail/loaded_instance.h"

namespace tamrows::configs {

std::shared_ptr<PlaneData> PlaneData::Instance() { return detail::LastLoaded<PlaneData>(); }

}  // namespace tamrows::configs
