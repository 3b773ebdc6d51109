/*
 * Answers questions about the comeback reward, the staged return campaigns and the
 * come-back-tomorrow gift, and makes the comeback reward collectible at login. The campaign
 * queries mostly go through GetReturnBonusFullStatus, which turns a stored record's stage and step
 * numbers into pointers into the campaign's configuration, or gives null when they lead nowhere.
 * Apart from Check, the methods change no state; the requests do that and use these same rules to
 * decide. Times are compared with the current time at each call, so an answer can change without
 * any write.
 */
#include "shared/modules/bonuses/comeback_bonus.h"

#include <algorithm>

#include "shared/modules/bonuses/detail/step_actions.h"
#include "shared/modules/progression/detail/record_of.h"

namespace tamrows::modules {

using configs::BaseReturnBonusData;
using configs::ComebackBonusData;
using configs::ComeBackTomorrowData;

std::string ReturnBonusData::ToString() const {
    // Prints the stored numbers as they are, without the clamping used elsewhere, so a finished
    // campaign of 3 stages shows "Stage 3".
    return "Stage " + std::to_string(stageNum) + ", step " + std::to_string(stepNum) + ", " + (actionDone ? "action done, " : "") + " " +
           (giftClaimed ? "gift claimed, " : "") + "stageStartedAt: " + stageStartedAt.ToString() +
           ", stepStartedAt: " + stepStartedAt.ToString();
}

// Comeback -----------------------------------------------------------------------------------------

void ComebackBonus::Check(korv::Timestamp lastAuth) {
    const ComebackBonusData* data = ComebackBonusData::Instance();
    // The waiting reward is a flag, not a count: two long absences without collecting in between
    // still give one reward. The limit counts collected rewards, so with comebackMaxRewards 3 the
    // check passes at 2 and stops at 3.
    if (CanCollectBonus || data == nullptr || !data->rewardEnabled || CollectedRewardsCount >= data->comebackMaxRewards ||
        lastAuth.IsNull()) {
        return;
    }
    // An absence of exactly absenceDuration is enough.
    if (korv::Timestamp::Now() - lastAuth >= data->absenceDuration) CanCollectBonus = true;
}

std::span<const configs::ItemStack> ComebackBonus::CurrentReward() const {
    const ComebackBonusData* data = ComebackBonusData::Instance();
    if (data == nullptr) return {};
    // The span refers to the configuration's own list, so it must not outlive that configuration.
    return data->rewards;
}

// Return campaigns ---------------------------------------------------------------------------------

ReturnBonusData* ComebackBonus::FindRecord(const BaseReturnBonusData& cfg) const {
    // The lookup goes by item id, not by the address of cfg. The method is const, yet the record
    // it returns can be modified, and ProceedReturnBonus relies on that.
    return detail::RecordOf(returnBonuses, cfg.itemId);
}

void ComebackBonus::GetReturnBonusFullStatus(const BaseReturnBonusData* cfg, ReturnBonusData*& record, const ReturnBonusStage*& stage,
                                             const StageStep*& step) const {
    // The outputs are cleared first and filled together at the end, so they are either all set or
    // all null and a caller may test any one of them.
    record = nullptr;
    stage = nullptr;
    step = nullptr;
    ReturnBonusData* found = cfg ? FindRecord(*cfg) : nullptr;
    if (found == nullptr) return;
    // Clamping has to come before the cast: -1 as std::size_t would be a huge index and the
    // campaign would look finished.
    const auto stageIndex = static_cast<std::size_t>(std::max(found->stageNum, 0));
    // A finished or failed campaign has stageNum equal to the number of stages, so it ends here.
    // With 3 stages, 0 to 2 are valid and 3 means over.
    if (stageIndex >= cfg->stages.size()) return;
    const ReturnBonusStage& current = cfg->stages[stageIndex];
    const auto stepIndex = static_cast<std::size_t>(std::max(found->stepNum, 0));
    if (stepIndex >= current.steps.size()) return;
    record = found;
    stage = &current;
    step = &current.steps[stepIndex];
}

bool ComebackBonus::IsReturnBonusVisible(const BaseReturnBonusData* cfg) const {
    ReturnBonusData* record = nullptr;
    const ReturnBonusStage* stage = nullptr;
    const StageStep* step = nullptr;
    GetReturnBonusFullStatus(cfg, record, stage, step);
    return record != nullptr;
}

bool ComebackBonus::CanClaimReturnBonus(const BaseReturnBonusData* cfg) const {
    // Reads the record without checking its stage and step. A finished or failed campaign still
    // answers false, because ProceedReturnBonus clears both flags in those cases.
    const ReturnBonusData* record = cfg ? FindRecord(*cfg) : nullptr;
    return record != nullptr && record->actionDone && !record->giftClaimed;
}

std::pair<const ComebackBonus::ReturnBonusStage*, const ComebackBonus::StageStep*> ComebackBonus::GetReturnBonusState(
    const BaseReturnBonusData* cfg) const {
    ReturnBonusData* record = nullptr;
    const ReturnBonusStage* stage = nullptr;
    const StageStep* step = nullptr;
    GetReturnBonusFullStatus(cfg, record, stage, step);
    return {stage, step};
}

korv::Timestamp ComebackBonus::GetReturnBonusStepStart(const BaseReturnBonusData* cfg) const {
    ReturnBonusData* record = nullptr;
    const ReturnBonusStage* stage = nullptr;
    const StageStep* step = nullptr;
    GetReturnBonusFullStatus(cfg, record, stage, step);
    return record ? record->stepStartedAt : korv::Timestamp::Null;
}

bool ComebackBonus::CanProceedReturnBonus(const BaseReturnBonusData* cfg) const {
    ReturnBonusData* record = nullptr;
    const ReturnBonusStage* stage = nullptr;
    const StageStep* step = nullptr;
    GetReturnBonusFullStatus(cfg, record, stage, step);
    // A set step implies a set record, so the record needs no null test of its own. The comparison
    // is strict: at the exact end of the duration the answer is still false.
    return step != nullptr && !record->stepStartedAt.IsNull() && record->stepStartedAt + step->duration < korv::Timestamp::Now();
}

void ComebackBonus::GetReturnBonusTimeframe(const BaseReturnBonusData* cfg, StepAction forAction, korv::Timestamp& shownFrom,
                                            korv::Timestamp& shownTo) const {
    shownFrom = korv::Timestamp::Null;
    shownTo = korv::Timestamp::Null;
    ReturnBonusData* record = nullptr;
    const ReturnBonusStage* stage = nullptr;
    const StageStep* step = nullptr;
    GetReturnBonusFullStatus(cfg, record, stage, step);
    if (step == nullptr || record->stepStartedAt.IsNull() || record->stageStartedAt.IsNull()) return;
    shownFrom = record->stepStartedAt;
    shownTo = record->stepStartedAt;
    const auto stageIndex = static_cast<std::size_t>(std::max(record->stageNum, 0));
    const auto stepIndex = static_cast<std::size_t>(std::max(record->stepNum, 0));
    // Adds up the matching steps in a row, up to the end of the stage at most. If the current step
    // and the next last 1 and 2 days and both match, shownTo is 3 days after the current step's
    // start.
    if (detail::HasAll(step->action, forAction)) {
        for (std::size_t i = stepIndex; i < stage->steps.size() && detail::HasAll(stage->steps[i].action, forAction); ++i) {
            shownTo = shownTo + stage->steps[i].duration;
        }
        return;
    }
    // Here the wait until the next matching step is added up, across later stages too. The first
    // stage is entered at the current step and later ones at step 0. With 2 days for the current
    // step and a match at the start of the next stage, shownTo is 2 days after the current step's
    // start.
    std::size_t first = stepIndex;
    for (std::size_t s = stageIndex; s < cfg->stages.size(); ++s, first = 0) {
        const auto& steps = cfg->stages[s].steps;
        for (std::size_t i = first; i < steps.size(); ++i) {
            if (detail::HasAll(steps[i].action, forAction)) return;
            shownTo = shownTo + steps[i].duration;
        }
    }
}

korv::Timestamp ComebackBonus::GetReturnBonusShowTime(const BaseReturnBonusData* cfg, StepAction forAction) const {
    korv::Timestamp from;
    korv::Timestamp to;
    GetReturnBonusTimeframe(cfg, forAction, from, to);
    return from;
}

korv::Timestamp ComebackBonus::GetReturnBonusHideTime(const BaseReturnBonusData* cfg, StepAction forAction) const {
    korv::Timestamp from;
    korv::Timestamp to;
    GetReturnBonusTimeframe(cfg, forAction, from, to);
    return to;
}

// Come back tomorrow -------------------------------------------------------------------------------

korv::Timestamp ComebackBonus::ComeBackTomorrowCanBeClaimedAt() const {
    const ComeBackTomorrowData* data = ComeBackTomorrowData::Instance();
    if (ComeBackTomorrowActivatedAt.IsNull() || data == nullptr) return korv::Timestamp::Null;
    return ComeBackTomorrowActivatedAt + data->giftDelay;
}

// Does not look at the configuration, so the gift can be visible while its claim time is null.
bool ComebackBonus::IsComeBackTomorrowVisible() const { return !ComeBackTomorrowActivatedAt.IsNull() && !ComeBackTomorrowClaimed; }

bool ComebackBonus::CanClaimComeBackTomorrow() const {
    const korv::Timestamp claimableAt = ComeBackTomorrowCanBeClaimedAt();
    // The null test rules out a missing configuration before the times are compared. Activated at
    // 10:00 with a giftDelay of 20 hours, the gift can be claimed after 06:00 the next day, not at
    // 06:00 sharp.
    return IsComeBackTomorrowVisible() && !claimableAt.IsNull() && korv::Timestamp::Now() > claimableAt;
}

}  // namespace tamrows::modules
