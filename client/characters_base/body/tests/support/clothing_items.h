#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/guid.h"

namespace tamrows::client::testing {

// A clothing item of `group` with the item id `id` (its id text the id's 8 hexadecimal digits),
// its visual the asset `visualGuid` (none for an empty text), hiding `hides`.
inline std::shared_ptr<configs::ClothingData> Clothing(configs::ClothingGroupType group, std::uint32_t id,
                                                       const std::string& visualGuid = {},
                                                       std::vector<configs::ClothingGroupType> hides = {}) {
    auto item = std::make_shared<configs::ClothingData>();
    item->itemId = static_cast<korv::ItemId>(id);
    item->clothingType = group;
    if (!visualGuid.empty()) item->visual = configs::AssetReferenceClothing(korv::Guid::Parse(visualGuid));
    item->hideClothings = std::move(hides);
    item->InitGameItem();
    return item;
}

}  // namespace tamrows::client::testing
