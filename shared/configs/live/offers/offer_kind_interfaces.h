#pragma once

#include <cstdint>
#include <span>

#include "shared/configs/catalog/item_stack.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::configs {

class OfferInfo;

// What the offer screens read of an offer that sells packages side by side and gives a bonus for
// buying all of them (the calendar and the live three-in-one offers). The record's variant is the
// bit set of bought packages. Read-only; the profile's thread.
class IThreeInOneOffer {
public:
    virtual ~IThreeInOneOffer() = default;
    // The bonus for buying every package of the record.
    virtual std::span<const ItemStack> GetBonusRewards(const OfferInfo& state) const = 0;
    // Whether every package on sale in the record was bought.
    virtual bool CanGetCompletionAward(const OfferInfo& state) const = 0;
};

// What the offer screens read of an offer that gives a gift for a number of payments while it
// runs (the calendar any-purchase bonus, its starter variant and the live any-purchase offer).
// requirePurchases and skin answer through protected hooks, so an implementation may keep
// persisted fields of those names. Read-only; the profile's thread.
class IAnyPurchaseOffer {
public:
    virtual ~IAnyPurchaseOffer() = default;
    // The payments needed while the offer runs.
    std::int32_t requirePurchases() const { return RequiredPurchases(); }
    // The offer screen's scene.
    AssetReferenceScene skin() const { return GiftSkin(); }
    // The gift of the record.
    virtual std::span<const ItemStack> GetAwards(const OfferInfo& state) const = 0;

protected:
    // The answers of requirePurchases and skin.
    virtual std::int32_t RequiredPurchases() const = 0;
    virtual AssetReferenceScene GiftSkin() const = 0;
};

}  // namespace tamrows::configs
