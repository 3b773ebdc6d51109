#pragma once

#include <cstdint>

#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/config_ids.h"

namespace tamrows {

// Dispatched as a server event when currency is awarded.
struct CurrencyCollectEvent {
    // The amount awarded.
    std::int32_t count = 0;
    configs::CurrencyType type = configs::CurrencyType::Cash;
};

// Dispatched as a server event when a config item is awarded.
struct ItemCollectEvent {
    // The amount awarded.
    std::int32_t count = 0;
    korv::ItemId item = korv::ItemId::None;
};

}  // namespace tamrows
