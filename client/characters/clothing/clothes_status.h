#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shared/configs/catalog/progression/clothing.h"

namespace tamrows::client {

// What a clothing is for the player, from nothing to owned. The tailor screens rank by it.
enum class ClothesStatus : std::int32_t {
    None = 0,
    // Unlocked by its requirement alone; the requirement is not met yet.
    AutoUnlock = 1,
    // Not owned, but offered now by an active source.
    Teasing = 2,
    // Pattern owned, clothing not crafted yet.
    HasPattern = 3,
    // In the wardrobe.
    HasClothes = 4,
    // Unlocked by its requirement, no pattern needed, requirement met.
    HasClothesAuto = 5,
};

// A map from clothing (by identity) to a value that keeps the order in which keys first entered:
// setting a key again changes its value in place, so later readers that break ties by entry order
// see the first entry's place. Main thread.
template <class V>
class ClothingMap {
public:
    using Entry = std::pair<std::shared_ptr<configs::ClothingData>, V>;

    // Sets the value of `clothing` (a null clothing is ignored), appending a new key at the end.
    void Set(const std::shared_ptr<configs::ClothingData>& clothing, V value) {
        if (!clothing) return;
        auto [place, added] = index_.try_emplace(clothing.get(), entries_.size());
        if (added) {
            entries_.emplace_back(clothing, std::move(value));
        } else {
            entries_[place->second].second = std::move(value);
        }
    }
    // The value of `clothing`, or null when it has none.
    const V* Find(const configs::ClothingData& clothing) const {
        auto place = index_.find(&clothing);
        return place == index_.end() ? nullptr : &entries_[place->second].second;
    }
    bool Contains(const configs::ClothingData& clothing) const { return index_.contains(&clothing); }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    // The entries in the order their keys first entered.
    auto begin() const noexcept { return entries_.begin(); }
    auto end() const noexcept { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<const configs::ClothingData*, std::size_t> index_;
};

// The status of every clothing that has one, in the order the statuses were first given.
using ClothesStatusMap = ClothingMap<ClothesStatus>;

// The status of `clothing` in `map`; None when it is absent.
inline ClothesStatus StatusOf(const ClothesStatusMap& map, const configs::ClothingData& clothing) {
    const ClothesStatus* status = map.Find(clothing);
    return status ? *status : ClothesStatus::None;
}

}  // namespace tamrows::client
