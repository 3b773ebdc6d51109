#include "shared/configs/catalog/world/exchange_collections.h"

#include "shared/configs/catalog/world/detail/loaded_instance.h"

namespace tamrows::configs {

std::shared_ptr<ExchangeCollectionData> ExchangeCollectionData::Instance() {
    return detail::LastLoaded<ExchangeCollectionData>();
}

}  // namespace tamrows::configs
