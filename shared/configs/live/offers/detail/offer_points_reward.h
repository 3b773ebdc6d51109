#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "shared/profile/icon.h"
#include "shared/profile/special_reward.h"

namespace tamrows::configs::detail {

// A special reward that answers its icon through PointsIcon(), so the offer implementing it may
// keep a persisted field of the same name as the interface's `resourceIcon`.
class OfferPointsReward : public ISpecialReward {
public:
    std::shared_ptr<Icon> resourceIcon() const final { return PointsIcon(); }

protected:
    virtual std::shared_ptr<Icon> PointsIcon() const = 0;
};

// The entry of a per-group list at `index` clamped to the list; null for an empty list.
template <class T>
const T* ClampedAt(const std::vector<T>& list, std::int32_t index) {
    if (list.empty()) return nullptr;
    const auto last = static_cast<std::int32_t>(list.size()) - 1;
    return &list[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

}  // namespace tamrows::configs::detail
