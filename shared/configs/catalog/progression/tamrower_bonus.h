#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {

class CharacterData;

// The loyalty programme: points from real-money purchases pass through steps that pay once, a
// periodic gift, map chapter gifts and a one-time compensation for earlier payers (one loaded).
class TamrowerBonusData : public GameItemSingleton<TamrowerBonusData> {
public:
    // A step: the points it needs beyond the previous steps, and its rewards.
    struct StepInfo {
        std::int32_t points = 0;
        std::vector<ItemStack> rewards;
        BOOST_DESCRIBE_CLASS(StepInfo, (), (points, rewards), (), ())
    };
    // The compensation for a range of payment sums (in the payment history's price unit).
    struct PaymentCompensation {
        IntRange tier;
        std::int32_t compensationPoints = 0;
        BOOST_DESCRIBE_CLASS(PaymentCompensation, (), (tier, compensationPoints), (), ())
    };
    struct ChapterReward {
        std::vector<ItemStack> rewards;
        BOOST_DESCRIBE_CLASS(ChapterReward, (), (rewards), (), ())
    };

    // The player level from which the programme is open.
    std::int32_t minLevel = 10;
    // Points per started 100 cents of a purchase price.
    std::int32_t pointsPerDollar = 600;
    std::vector<StepInfo> steps;
    // Introduces the programme.
    std::shared_ptr<CharacterData> tutorialCharacter;
    // The interval of the periodic gift.
    korv::Duration giftDuration;
    std::vector<ItemStack> giftRewards;
    std::vector<PaymentCompensation> paymentCompensation;
    // Indexed by map chapter.
    std::vector<ChapterReward> mapChapterRewards;

    BOOST_DESCRIBE_CLASS(TamrowerBonusData, (GameItemSingleton<TamrowerBonusData>),
                         (minLevel, pointsPerDollar, steps, tutorialCharacter, giftDuration, giftRewards, paymentCompensation,
                          mapChapterRewards),
                         (), ())
};

}  // namespace tamrows::configs
