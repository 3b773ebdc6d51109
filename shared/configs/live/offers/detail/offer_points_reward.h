#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "shared/profile/icon.h"
#include "shared/profile/special_reward.h"

namespace tamrows::configs {
class OfferBase;
}  // namespace tamrows::configs

namespace tamrows::configs::detail {

// A special reward whose balance is the record's float counter f of the offer implementing it:
// whole points plus the share of the next one. It answers its icon through PointsIcon(), so the
// offer may keep a persisted field of the same name as the interface's `resourceIcon`.
class OfferPointsReward : public ISpecialReward {
public:
    std::shared_ptr<Icon> resourceIcon() const final { return PointsIcon(); }
    // With an Active record of the offer: f + amount, `after` = f truncated, true; else false and
    // nothing changes.
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // With an Active record holding at least `amount`: f - amount, `after` = f truncated; else the
    // rule error "Not enough resources".
    void Spend(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // f truncated while the record is Active, else 0.
    std::int32_t resourceCount() const override;

protected:
    virtual std::shared_ptr<Icon> PointsIcon() const = 0;
    // The offer whose record holds the balance (the implementing offer itself).
    virtual const OfferBase& PointsOffer() const = 0;
};

// The entry of a per-group list at `index` clamped to the list; null for an empty list.
template <class T>
const T* ClampedAt(const std::vector<T>& list, std::int32_t index) {
    if (list.empty()) return nullptr;
    const auto last = static_cast<std::int32_t>(list.size()) - 1;
    return &list[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

}  // namespace tamrows::configs::detail
