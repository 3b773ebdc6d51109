#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/offers/infinity_offers.h"
#include "shared/configs/live/offers/live_offer.h"
#include "shared/configs/live/offers/offer_event_observer.h"
#include "shared/configs/live/offers/offer_kind_interfaces.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/framework/configloader/config_type.h"

namespace tamrows::configs {

// The variant of the simple and pick-one live offers.
class SimpleOfferVariant : public LiveOfferVariant {
public:
    DiscountDisplayMode displayMode = DiscountDisplayMode::Discount;

    DiscountDisplayMode discountDisplayMode() const override { return displayMode; }

    BOOST_DESCRIBE_CLASS(SimpleOfferVariant, (LiveOfferVariant), (displayMode), (), ())
};

// Sells the variant's purchases; buying one completes it.
class SimpleLiveOffer : public LiveOffer<SimpleOfferVariant> {
public:
    // The HUD icon's background.
    bool showBackground = true;

    // showBackground.
    bool showIconBackground() const override { return showBackground; }

    BOOST_DESCRIBE_CLASS(SimpleLiveOffer, (LiveOffer<SimpleOfferVariant>), (showBackground), (), ())
};

// The simple live offer with its own client screen.
class PickOneDealLiveOffer : public SimpleLiveOffer {
public:
    BOOST_DESCRIBE_CLASS(PickOneDealLiveOffer, (SimpleLiveOffer), (), (), ())
};

// The variant of the three-in-one live offer: the bonus for buying every package.
class ThreeInOneOfferVariant : public LiveOfferVariant {
public:
    LiveOfferFreeReward free;

    BOOST_DESCRIBE_CLASS(ThreeInOneOfferVariant, (LiveOfferVariant), (free), (), ())
};

// Sells the variant's packages side by side; buying all of them unlocks the bonus.
class ThreeInOneLiveOffer : public LiveOffer<ThreeInOneOfferVariant>, public IThreeInOneOffer {
public:
    bool showBackground = true;

    // Sets bit i of variant for the purchase at position i of the record's purchases (nothing for
    // another purchase); the offer stays Active.
    void OnPurchase(OfferInfo& state, const IPurchaseData& purchase) const override;
    // The base time-out (Ended), then the completion check: a player who bought everything gets
    // the bonus even without claiming it.
    void OnTimeout(OfferInfo& state) const override;
    // The completion check.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    // showBackground.
    bool showIconBackground() const override { return showBackground; }
    // The active variant's free.rewards; empty without a variant.
    std::span<const ItemStack> GetBonusRewards(const OfferInfo& state) const override;
    // Every bit from 0 to the purchase count minus one is set in variant (true for no purchases).
    bool CanGetCompletionAward(const OfferInfo& state) const override;

    BOOST_DESCRIBE_CLASS(ThreeInOneLiveOffer, (LiveOffer<ThreeInOneOfferVariant>), (showBackground), (), ())
};

// The variant of the infinity live offer: its line is the union of its purchases and free rewards,
// each row at its index.
class InfinityOfferVariant : public LiveOfferVariant {
public:
    // Sorted by index.
    std::vector<LiveOfferFreeReward> freeRewards;
    std::vector<GameEventScoreAward> scoreAwards;
    // 1 + the larger of the last free-reward row's and the last purchase row's index (an empty list
    // counts 0); run time, computed by Init.
    std::int32_t mainLineLength = 0;

    // The rows at one line position: at most one of them is set.
    struct LineEntry {
        const LiveOfferPurchase* purchase = nullptr;
        const LiveOfferFreeReward* freeReward = nullptr;
    };

    // Sorts the purchase and free-reward rows by index (stably), then computes mainLineLength.
    void Init() override;
    // The rows at `position`. Past the main line, with R the owning offer's repeatLast, the
    // position becomes mainLineLength - R + (position - mainLineLength) mod R, so the last R
    // positions repeat; R below 1 (or no owning infinity offer) gives no entry there. Then the
    // purchase row of that index, else the free-reward row, else none.
    LineEntry GetEntryAt(std::int32_t position) const;

    BOOST_DESCRIBE_CLASS(InfinityOfferVariant, (LiveOfferVariant), (freeRewards, scoreAwards), (), ())
};

// An endless line of entries bought or taken one after the other.
class InfinityLiveOffer : public LiveOffer<InfinityOfferVariant>, public IInfinityOffer {
public:
    // How many entries at the end of the line repeat once it is used up; 0 or less ends the line.
    std::int32_t repeatLast = 2;

    // variant + 1, then the score check; the offer stays Active.
    void OnPurchase(OfferInfo& state, const IPurchaseData& purchase) const override;
    // Takes free entries from variant while they have rewards, at most 10, each reported as
    // "OfferGiftReceived" ("infinity_free", its position) and awarded (FreePartOfOffers), with no
    // score check; then the base time-out.
    void OnTimeout(OfferInfo& state) const override;
    // Takes the free entry at variant: nothing for a paid entry or past the end of a line that does
    // not repeat; otherwise "OfferGiftReceived" ("infinity_free", variant), variant + 1, its
    // rewards (FreePartOfOffers; none for a gap in the line), then the score check.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    // variant 0, then the base start.
    void OnStart(OfferInfo& state) const override;
    // A paid entry for a purchase row, else a free entry with the row's rewards (empty without a
    // row), in the record's active variant.
    InfinityOfferEntry GetEntryAt(const OfferInfo& state, std::int32_t position) const override;
    // The active variant's scoreAwards; empty without a variant.
    std::span<const GameEventScoreAward> GetScoreAwards(const OfferInfo& state) const override;
    // Pays the score award whose score is exactly variant (source FreePartOfOffers, this offer).
    void CollectScoreAward(const OfferInfo& state) const;
    // Whether the position lies past the main line of a line that does not repeat.
    bool IsPastEnd(const OfferInfo& state, std::int32_t position) const;

    BOOST_DESCRIBE_CLASS(InfinityLiveOffer, (LiveOffer<InfinityOfferVariant>), (repeatLast), (), ())
};

// The infinity live offer that completes once every step was taken once.
class SequentialOffer : public InfinityLiveOffer {
public:
    // The infinity purchase rule, then TryFinish.
    void OnPurchase(OfferInfo& state, const IPurchaseData& purchase) const override;
    // The infinity interaction, then TryFinish.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    // The entry at variant has free rewards.
    bool NeedShowExcMark(const OfferInfo& state) const override;
    // Completed at now once variant reaches the active variant's purchase count plus its
    // free-reward count.
    void TryFinish(OfferInfo& state) const;
    BOOST_DESCRIBE_CLASS(SequentialOffer, (InfinityLiveOffer), (), (), ())
};

// The variant of the any-purchase live offer: the reward.
class AnyPurchaseLiveOfferVariant : public LiveOfferVariant {
public:
    LiveOfferFreeReward free;

    BOOST_DESCRIBE_CLASS(AnyPurchaseLiveOfferVariant, (LiveOfferVariant), (free), (), ())
};

// A reward for enough payments of any kind while it runs.
class AnyPurchaseLiveOffer : public LiveOffer<AnyPurchaseLiveOfferVariant>,
                             public IOfferEventObserver<PaymentEvent>,
                             public IAnyPurchaseOffer {
public:
    std::int32_t requirePurchases = 1;

    // CompleteOffer once f reaches requirePurchases, else the base time-out.
    void OnTimeout(OfferInfo& state) const override;
    // CompleteOffer once f reaches requirePurchases.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    bool HasLastChance(const OfferInfo&) const override { return false; }
    bool showIconBackground() const override { return false; }
    // f reached requirePurchases.
    bool NeedShowExcMark(const OfferInfo& state) const override;
    // f 0, on sale with nothing to buy.
    void OnActivate(OfferInfo& state, const AnyPurchaseLiveOfferVariant& variant) const override;
    using LiveOffer<AnyPurchaseLiveOfferVariant>::OnActivate;
    // The active variant's free.rewards; empty without a variant.
    std::span<const ItemStack> GetAwards(const OfferInfo& state) const override;
    // The screenSkin of the variant the current profile's record points to; none without one.
    AssetReferenceScene skin() const;
    // Every payment counts: f + 1, changed.
    void Event(const PaymentEvent& payment, OfferInfo& state, bool& changed) const override;
    // Awards GetAwards (source AnyPurchaseOffer, this offer), Completed at now, then
    // "OfferGiftReceived" ("gift", 0).
    void CompleteOffer(OfferInfo& state) const;

    BOOST_DESCRIBE_CLASS(AnyPurchaseLiveOffer, (LiveOffer<AnyPurchaseLiveOfferVariant>), (requirePurchases), (), ())

protected:
    std::int32_t RequiredPurchases() const override { return requirePurchases; }
    AssetReferenceScene GiftSkin() const override { return skin(); }
};

// The variant of the coupon: its premium-currency bonus in percent.
class CouponOfferVariant : public LiveOfferVariant {
public:
    std::int32_t bonus = 0;

    BOOST_DESCRIBE_CLASS(CouponOfferVariant, (LiveOfferVariant), (bonus), (), ())
};

// A premium-currency bonus on the next currency purchase.
class CouponLiveOffer : public LiveOffer<CouponOfferVariant>, public IOfferEventObserver<PaymentEvent> {
public:
    // f 1 (the player has seen it), then the base interaction.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    bool HasLastChance(const OfferInfo&) const override { return false; }
    // 2147483647 while f is 0 (the client keeps popping the screen up), else -1.
    std::int32_t GetAutoShowValue(const OfferInfo& state) const override;
    // f 0, on sale with nothing to buy.
    void OnActivate(OfferInfo& state, const CouponOfferVariant& variant) const override;
    using LiveOffer<CouponOfferVariant>::OnActivate;
    // The active variant's bonus in percent; 0 without a variant.
    std::int32_t GetBonus(const OfferInfo& state) const;
    // A bundle's premium currency in its rewards, or a currency pack's cashAmount, of 1 or more:
    // changed, ceil(amount x bonus / 100) Cash through the payment's transaction (nothing when
    // that is not above 0), and Ended at now. Other purchases are ignored.
    void Event(const PaymentEvent& payment, OfferInfo& state, bool& changed) const override;
    BOOST_DESCRIBE_CLASS(CouponLiveOffer, (LiveOffer<CouponOfferVariant>), (), (), ())
};

// The variant of the obstacle discount: one extra unit of progress per this much energy paid.
class ObstacleDiscountVariant : public LiveOfferVariant {
public:
    std::int32_t energyBonus = 4;

    BOOST_DESCRIBE_CLASS(ObstacleDiscountVariant, (LiveOfferVariant), (energyBonus), (), ())
};

// Cheaper obstacle clearing while it runs.
class ObstacleDiscountLiveOffer : public LiveOffer<ObstacleDiscountVariant> {
public:
    // Clears the scenes module's discount when this offer owns it, then the base time-out.
    void OnTimeout(OfferInfo& state) const override;
    bool showIconBackground() const override { return false; }
    // On sale with nothing to buy; the scenes module's discount becomes this offer's, with the
    // variant's energyBonus (nothing to set without a scenes module that keeps it).
    void OnActivate(OfferInfo& state, const ObstacleDiscountVariant& variant) const override;
    using LiveOffer<ObstacleDiscountVariant>::OnActivate;
    BOOST_DESCRIBE_CLASS(ObstacleDiscountLiveOffer, (LiveOffer<ObstacleDiscountVariant>), (), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AnyPurchaseLiveOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AnyPurchaseLiveOfferVariant)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CouponLiveOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CouponOfferVariant)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::InfinityLiveOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::InfinityOfferVariant)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOffer<tamrows::configs::AnyPurchaseLiveOfferVariant>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOffer<tamrows::configs::AnyPurchaseLiveOfferVariant>::Version)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOffer<tamrows::configs::CouponOfferVariant>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOffer<tamrows::configs::CouponOfferVariant>::Version)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOffer<tamrows::configs::InfinityOfferVariant>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOffer<tamrows::configs::InfinityOfferVariant>::Version)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOffer<tamrows::configs::ObstacleDiscountVariant>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOffer<tamrows::configs::ObstacleDiscountVariant>::Version)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOffer<tamrows::configs::SimpleOfferVariant>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOffer<tamrows::configs::SimpleOfferVariant>::Version)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOffer<tamrows::configs::ThreeInOneOfferVariant>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOffer<tamrows::configs::ThreeInOneOfferVariant>::Version)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ObstacleDiscountLiveOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ObstacleDiscountVariant)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PickOneDealLiveOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SequentialOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SimpleLiveOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SimpleOfferVariant)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ThreeInOneLiveOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ThreeInOneOfferVariant)
