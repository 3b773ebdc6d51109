#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/offers/live_offer.h"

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
class ThreeInOneLiveOffer : public LiveOffer<ThreeInOneOfferVariant> {
public:
    bool showBackground = true;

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

    void Init() override;

    BOOST_DESCRIBE_CLASS(InfinityOfferVariant, (LiveOfferVariant), (freeRewards, scoreAwards), (), ())
};

// An endless line of entries bought or taken one after the other.
class InfinityLiveOffer : public LiveOffer<InfinityOfferVariant> {
public:
    // How many entries at the end of the line repeat once it is used up; 0 or less ends the line.
    std::int32_t repeatLast = 2;

    BOOST_DESCRIBE_CLASS(InfinityLiveOffer, (LiveOffer<InfinityOfferVariant>), (repeatLast), (), ())
};

// The infinity live offer that completes once every step was taken once.
class SequentialOffer : public InfinityLiveOffer {
public:
    BOOST_DESCRIBE_CLASS(SequentialOffer, (InfinityLiveOffer), (), (), ())
};

// The variant of the any-purchase live offer: the reward.
class AnyPurchaseLiveOfferVariant : public LiveOfferVariant {
public:
    LiveOfferFreeReward free;

    BOOST_DESCRIBE_CLASS(AnyPurchaseLiveOfferVariant, (LiveOfferVariant), (free), (), ())
};

// A reward for enough payments of any kind while it runs.
class AnyPurchaseLiveOffer : public LiveOffer<AnyPurchaseLiveOfferVariant> {
public:
    std::int32_t requirePurchases = 1;

    BOOST_DESCRIBE_CLASS(AnyPurchaseLiveOffer, (LiveOffer<AnyPurchaseLiveOfferVariant>), (requirePurchases), (), ())
};

// The variant of the coupon: its premium-currency bonus in percent.
class CouponOfferVariant : public LiveOfferVariant {
public:
    std::int32_t bonus = 0;

    BOOST_DESCRIBE_CLASS(CouponOfferVariant, (LiveOfferVariant), (bonus), (), ())
};

// A premium-currency bonus on the next currency purchase.
class CouponLiveOffer : public LiveOffer<CouponOfferVariant> {
public:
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
    BOOST_DESCRIBE_CLASS(ObstacleDiscountLiveOffer, (LiveOffer<ObstacleDiscountVariant>), (), (), ())
};

}  // namespace tamrows::configs
