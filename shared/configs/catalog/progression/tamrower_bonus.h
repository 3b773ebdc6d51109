#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/has_prerequisites.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {

class CharacterData;
class ExpeditionNode;

// The loyalty programme: points from real-money purchases pass through steps that pay once, a
// periodic gift, map chapter gifts and a one-time compensation for earlier payers (one loaded).
// The player's state comes from the "TamrowerBonus" module's facts (ITamrowerFacts): a player without
// them has no points and has collected nothing. Rules run against the current profile.
class TamrowerBonusData : public GameItemSingleton<TamrowerBonusData>, public IHasPrerequisites {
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

    // The node the player's running onboarding assigns to the programme's step; null without one.
    const ExpeditionNode* visiblePrerequisite() const;
    // The completion of visiblePrerequisite, then the level minLevel, combined in this order.
    Requirement requirement() const override;
    // When the periodic gift can next be collected: lastGiftCollected + giftDuration.
    korv::Timestamp NextGiftTime() const;
    // The sum of every step's points.
    std::int32_t MaxPoints() const;
    // The last completed step for the player's points (-1 before the first; the number of steps
    // once all are completed) with the progress into the next step: its points and the points
    // gathered towards it; both are the player's points once every step is completed.
    std::int32_t GetCurrentStep(std::int32_t& currentStepTotal, std::int32_t& currentPoints) const;
    // True with the lowest completed step whose reward is not collected yet; false with -1.
    bool CanCollectRewards(std::int32_t& nearestStep) const;
    // pointsPerDollar for every started 100 cents of the price (ceil(priceCents / 100) in single
    // precision; 32-bit wrap-around).
    std::int32_t CalculatePurchasedPoints(std::int32_t priceCents) const;
    // The one-time compensation: the compensationPoints of the first tier holding the player's
    // payment sum (when it is at least 1), plus every TamrowerPoints reach reward of the fame levels
    // 0 up to the player's fame level (when that is above 0).
    std::int32_t GetCompensationPoints() const;
    // The rewards of the chapter's gift; empty outside mapChapterRewards.
    std::span<const ItemStack> GetMapChapterBonus(std::int32_t chapterIndex) const;

    BOOST_DESCRIBE_CLASS(TamrowerBonusData, (GameItemSingleton<TamrowerBonusData>),
                         (minLevel, pointsPerDollar, steps, tutorialCharacter, giftDuration, giftRewards, paymentCompensation,
                          mapChapterRewards),
                         (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::TamrowerBonusData>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TamrowerBonusData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TamrowerBonusData::ChapterReward)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TamrowerBonusData::PaymentCompensation)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TamrowerBonusData::StepInfo)
