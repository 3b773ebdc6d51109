#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "shared/configs/catalog/progression/clothing.h"

namespace tamrows::client::clothing_detail {

// A listed clothing with its place: rank, then the second key, then the config name.
struct RankedClothing {
    std::shared_ptr<configs::ClothingData> clothing;
    std::int32_t rank;
    std::int64_t key;
};

// The clothes ordered by rank, then key (both ascending), then the config name (ordinal); one
// stable sort, so nothing else decides between equal entries. The tailor and the avatar editor
// list their cells so.
inline std::vector<std::shared_ptr<configs::ClothingData>> SortClothes(std::vector<RankedClothing> ranked) {
    std::stable_sort(ranked.begin(), ranked.end(), [](const RankedClothing& a, const RankedClothing& b) {
        return std::forward_as_tuple(a.rank, a.key, a.clothing->sheetName()) <
               std::forward_as_tuple(b.rank, b.key, b.clothing->sheetName());
    });
    std::vector<std::shared_ptr<configs::ClothingData>> clothes;
    clothes.reserve(ranked.size());
    for (RankedClothing& entry : ranked) clothes.push_back(std::move(entry.clothing));
    return clothes;
}

}  // namespace tamrows::client::clothing_detail
