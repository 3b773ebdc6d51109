#include "shared/configs/live/events/ratings.h"

#include <algorithm>

namespace tamrows::configs {

const std::vector<std::string> RatingsGlobalConfig::BannedTleIds = {"ratings.1.19993", "ratings.1.19993.fix",
                                                                     "ratings.1.19993.fix.fix"};

void RatingsConfig::AddTierComputation(std::int32_t value, std::int32_t max, std::int32_t& tier) noexcept {
    if (max <= 0) return;
    const std::int32_t clamped = std::clamp(value, 0, max - 1);
    tier = static_cast<std::int32_t>(static_cast<std::uint32_t>(clamped) +
                                     static_cast<std::uint32_t>(max) * static_cast<std::uint32_t>(tier));
}

void RatingsConfig::AddTierComputation(std::int32_t value, const std::vector<std::int32_t>& split, std::int32_t& tier) {
    const auto n = static_cast<std::int32_t>(split.size());
    // Entries not above the value: the insertion point after equal keys.
    const auto k = static_cast<std::int32_t>(std::upper_bound(split.begin(), split.end(), value) - split.begin());
    tier = static_cast<std::int32_t>(static_cast<std::uint32_t>(tier) * static_cast<std::uint32_t>(n + 1) +
                                     static_cast<std::uint32_t>(std::min(k, n)));
}

const RatingsTierConfig* RatingsConfig::GetTierConfig(std::int32_t tier) const noexcept {
    if (tiers.empty()) return nullptr;
    const auto last = static_cast<std::int32_t>(tiers.size()) - 1;
    return &tiers[static_cast<std::size_t>(std::clamp(tier, 0, last))];
}

}  // namespace tamrows::configs
