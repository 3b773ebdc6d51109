#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/economy/binary_search.h"

namespace tamrows::configs {

// The rationing of offer screens that open by themselves: the display priority of every offer and
// the pause between batches of pop-ups.
class PopupNoiseData : public GameItemSingleton<PopupNoiseData> {
public:
    // The least time between two batches of automatic pop-ups.
    korv::Duration shownBatchCooldown;
    // The most pop-ups in one batch.
    std::int32_t maxShownPerBatch = 4;
    // Offers with an explicit priority, highest first.
    std::vector<std::shared_ptr<OfferBase>> offerTypesPriorities;

    BOOST_DESCRIBE_CLASS(PopupNoiseData, (GameItemSingleton<PopupNoiseData>),
                         (shownBatchCooldown, maxShownPerBatch, offerTypesPriorities), (), ())
};

// Cheaper obstacle clearing while it runs: the bonus by payment group.
class ObstacleDiscountOffer : public CalendarOffer {
public:
    // The default bonus: one extra unit of progress per this much energy paid.
    std::int32_t oneEnergyBonusPer = 4;
    // The bonus keyed by payment group, ascending keys.
    std::vector<Dependency<std::int32_t>> energyBonus;

    BOOST_DESCRIBE_CLASS(ObstacleDiscountOffer, (CalendarOffer), (oneEnergyBonusPer, energyBonus), (), ())
};

// The obstacle discount in force, kept in the scenes module: the offer that granted it and its
// bonus. A module record, not a config.
class ActiveObstacleDiscount {
public:
    std::shared_ptr<OfferBase> owner;
    // One extra unit of obstacle progress per this many units of energy paid.
    std::int32_t energyBonus = 0;

    BOOST_DESCRIBE_CLASS(ActiveObstacleDiscount, (), (owner, energyBonus), (), ())
};

}  // namespace tamrows::configs
