/*
 * Answers questions about a player's standing in a points programme by combining its configured
 * tables with the player's facts, which are fetched anew on each call. GetCurrentStep turns a
 * points total into a step index, and CanCollectRewards scans the steps up to that index for one
 * not yet collected. The methods are const and store nothing, so results follow the facts at the
 * time of the call.
 */
#include "shared/configs/catalog/progression/tamrower_bonus.h"

#include <cmath>

#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/configs/catalog/world/detail/loaded_instance.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/framework/core/arithmetic.h"

namespace tamrows::configs {

const ExpeditionNode* TamrowerBonusData::visiblePrerequisite() const {
    return Requirement::GetNpeExpeditionNode(NewPlayerExperienceProgression::TamrowerBonus);
}

Requirement TamrowerBonusData::requirement() const {
    return Requirement::ExpeditionNode(visiblePrerequisite(), false) & Requirement::Level(minLevel);
}

// Without facts the interval is added to a default timestamp.
korv::Timestamp TamrowerBonusData::NextGiftTime() const {
    const ITamrowerFacts* facts = ITamrowerFacts::Current();
    return (facts ? facts->lastGiftCollected() : korv::Timestamp{}) + giftDuration;
}

std::int32_t TamrowerBonusData::MaxPoints() const {
    std::int32_t sum = 0;
    for (const StepInfo& step : steps) sum = korv::WrapAdd(sum, step.points);
    return sum;
}

// Takes each step's cost off the points until they no longer cover one. With steps of 100 and 200
// and 150 points, step 0 leaves 50 and step 1 leaves -150, so it returns 0 with outputs 200 and
// 50.
std::int32_t TamrowerBonusData::GetCurrentStep(std::int32_t& currentStepTotal, std::int32_t& currentPoints) const {
    const ITamrowerFacts* facts = ITamrowerFacts::Current();
    const std::int32_t points = facts ? facts->points() : 0;
    std::int32_t remainder = points;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        currentStepTotal = steps[i].points;
        currentPoints = remainder;
        remainder = korv::WrapSub(remainder, steps[i].points);
        // A remainder of exactly zero still completes the step, so 100 points against a cost of
        // 100 move on to the next one.
        if (remainder < 0) return static_cast<std::int32_t>(i) - 1;
    }
    currentStepTotal = points;
    currentPoints = points;
    return static_cast<std::int32_t>(steps.size());
}

bool TamrowerBonusData::CanCollectRewards(std::int32_t& nearestStep) const {
    std::int32_t total = 0;
    std::int32_t current = 0;
    const std::int32_t reached = GetCurrentStep(total, current);
    const ITamrowerFacts* facts = ITamrowerFacts::Current();
    const std::int32_t count = static_cast<std::int32_t>(steps.size());
    // reached is -1 before the first step, which skips the loop, and equals count once all are
    // completed, hence the second bound.
    for (std::int32_t step = 0; step <= reached && step < count; ++step) {
        if (!facts || !facts->collectedRewards()[step]) {
            nearestStep = step;
            return true;
        }
    }
    nearestStep = -1;
    return false;
}

// With the default 600 points, 100 cents give 600 and 101 cents round up to 2 units, giving 1200.
std::int32_t TamrowerBonusData::CalculatePurchasedPoints(std::int32_t priceCents) const {
    const float dollars = std::ceil(static_cast<float>(priceCents) / 100.0f);
    return korv::WrapMul(pointsPerDollar, korv::TruncToInt32(dollars));
}

std::int32_t TamrowerBonusData::GetCompensationPoints() const {
    std::int32_t paid = 0;
    for (const PaymentHistoryEntry& entry : IPaymentFacts::Current().PaymentHistory()) paid = korv::WrapAdd(paid, entry.price);
    std::int32_t points = 0;
    if (paid >= 1) {
        // Row order matters where tiers overlap, because the search stops at the first match; no
        // match leaves 0.
        for (const PaymentCompensation& row : paymentCompensation) {
            if (row.tier.Contains(paid)) {
                points = row.compensationPoints;
                break;
            }
        }
    }
    const IRelationsFacts* relations = IRelationsFacts::Current();
    const std::int32_t fameLevel = relations ? relations->fameLevel() : 0;
    const auto fame = detail::LastLoaded<RelationsData>();
    if (fameLevel > 0 && fame) {
        // The player's own level is included: fame level 2 adds entries 0, 1 and 2, cut short when
        // the table is smaller.
        for (std::int32_t level = 0; level <= fameLevel && level < static_cast<std::int32_t>(fame->fameLevels.size()); ++level) {
            for (const ItemStack& reward : fame->fameLevels[static_cast<std::size_t>(level)].reachRewards) {
                if (reward.type == StackType::TamrowerPoints) points = korv::WrapAdd(points, reward.amount);
            }
        }
    }
    return points;
}

std::span<const ItemStack> TamrowerBonusData::GetMapChapterBonus(std::int32_t chapterIndex) const {
    // The negative check must precede the cast to size_t, which would turn -1 into a huge index.
    // The returned span views the config's own vector and does not own the rewards.
    if (chapterIndex < 0 || chapterIndex >= static_cast<std::int32_t>(mapChapterRewards.size())) return {};
    return mapChapterRewards[static_cast<std::size_t>(chapterIndex)].rewards;
}

}  // namespace tamrows::configs
