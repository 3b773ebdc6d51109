#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/event_purchase.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/profile/bit_array.h"

namespace tamrows::configs {

// One step of an event battle pass, keyed by its points for level-keyed lookups.
class GameEventBattlePassStep : public IBinarySearchable {
public:
    // The score needed.
    std::int32_t points = 0;
    std::vector<ItemStack> freeReward;
    std::vector<ItemStack> paidReward;
    // The client shows the line's reward as a teaser.
    bool teaseFree = false;
    bool teasePaid = false;

    std::int32_t key() const override { return points; }

    BOOST_DESCRIBE_CLASS(GameEventBattlePassStep, (), (points, freeReward, paidReward, teaseFree, teasePaid), (), ())
};

// The event component that turns an event score into a ladder of steps with a free and a paid
// reward line; the paid line is bought with an event purchase.
class GameEventBattlePassSystem : public GameEventComponent {
public:
    // The scoring system whose current score is the pass score.
    std::shared_ptr<GameEventScoringSystem> scoreSource;
    // The store purchase of the paid line.
    std::shared_ptr<GameEventPurchaseData> purchase;
    // The steps in rising order of points.
    std::vector<GameEventBattlePassStep> steps;

    BOOST_DESCRIBE_CLASS(GameEventBattlePassSystem, (GameEventComponent), (scoreSource, purchase, steps), (), ())
};

// The storage of an event battle pass: the collected bits of both lines and whether it was bought.
class GameEventBattlePassSystemData : public GameEventStorage {
public:
    BitArray free;
    BitArray paid;
    bool purchased = false;

    BOOST_DESCRIBE_CLASS(GameEventBattlePassSystemData, (GameEventStorage), (free, paid, purchased), (), ())
};

}  // namespace tamrows::configs
