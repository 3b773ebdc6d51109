/*
 * Carries out the requests that change the comeback module: starting and advancing return
 * campaigns, activating and claiming the come-back-tomorrow gift, and collecting the comeback
 * reward. ActivateReturnBonus creates a campaign's record and ProceedReturnBonus then moves it
 * through its steps and stages, by elapsed time or by a promo code checked with an external
 * service. The other requests test a flag or time on the module, give the reward and update that
 * state. A campaign's record stays after its end, which is what keeps it from being activated
 * again.
 */
#include <algorithm>
#include <exception>
#include <string>

#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/contracts/promo_codes.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "shared/modules/bonuses/detail/step_actions.h"
#include "shared/modules/commerce/offers.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"

namespace tamrows::modules {

using configs::BaseReturnBonusData;
using configs::ComebackBonusData;
using configs::ComeBackTomorrowData;
using detail::HasAll;

namespace {

bool IsBlank(const std::optional<std::string>& text) {
    // A missing, empty or whitespace-only code counts as blank, since all_of is true for an empty
    // range. The range from tab to carriage return also takes in line feed, vertical tab and form
    // feed.
    return !text || std::all_of(text->begin(), text->end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Whether a code redeemed through the promo-code service performs the campaign's action: a
// successful use of a code of the promotion's type. Logs the answer or the failure.
korv::Task<bool> RedeemPromoCode(const std::string& code) {
    // The code arrives by reference, so the caller's string has to live until the task ends;
    // ProceedReturnBonus awaits the task while holding the string as a local.
    const auto service = korv::SharedLogicBase::ContextService<quarnel::promocodes::IPromoCodeService>();
    try {
        const std::shared_ptr<quarnel::promocodes::UsePromoCodeResult> result =
            co_await service->UsePromoCode(code, quarnel::CancellationToken());
        if (!result) throw korv::NullReferenceException("The promo-code service gave no result");
        Status::DebugLog(std::string("Got promo use result: ") + (result->UsageSucceeded ? "True" : "False") + ", type " +
                         std::to_string(result->PromoCodeType));
        // Both conditions are needed: a code of another type may be used successfully and still
        // not perform the campaign's action.
        co_return result->UsageSucceeded && result->PromoCodeType == configs::YandexPromoReturnBonusData::PromoCodeType;
    } catch (const std::exception& error) {
        Status::DebugLogError("Could not use promo code '" + code + "': " + error.what());
    }
    // A failed call counts as a code that did not work, so the step can still advance by time.
    co_return false;
}

}  // namespace

void ComebackBonus::ActivateReturnBonus::Process(ComebackBonus& module) {
    if (!cfg) throw korv::NullReferenceException("No return bonus given");
    // The client activates only the campaign GetActiveReturnBonusConfig offers; the rule holds to
    // the same condition, so no campaign starts outside its time, store or audience.
    if (module.HasRecord(*cfg) || !cfg->ActiveNow()) return;
    // A new record already starts at stage 0 and step 0 with both flags false, so only the times
    // are filled in. Stage and step share one reading of the clock.
    auto record = std::make_shared<ReturnBonusData>();
    record->stageStartedAt = korv::Timestamp::Now();
    record->stepStartedAt = record->stageStartedAt;
    module.returnBonuses.Set(cfg, record);
    StatEvent("ActivateReturnBonus").SetItem(cfg->itemId).Send();
}

korv::Task<void> ComebackBonus::ProceedReturnBonus::Process(ComebackBonus& module, Inventory::RewardsResponse&) {
    const std::string code = promoCode.value_or("");
    // The code is redeemed on the first pass only: each redemption uses up one of the code's
    // activations, and one code performs the action of one step, not of every stage it reaches.
    bool redeem = !IsBlank(promoCode);
    while (true) {
        // The clamped numbers are written back because the code below calculates with the stored
        // values. A stepNum of -1 would give a next step of 0, which means the end of the stage,
        // although the status reads it as step 0.
        if (ReturnBonusData* found = cfg ? module.FindRecord(*cfg) : nullptr) {
            found->stageNum = std::max(found->stageNum, 0);
            found->stepNum = std::max(found->stepNum, 0);
        }
        ReturnBonusData* record = nullptr;
        const ReturnBonusStage* stage = nullptr;
        const StageStep* step = nullptr;
        module.GetReturnBonusFullStatus(cfg.get(), record, stage, step);
        // Also covers a null cfg and a campaign that is over, since the status is null for both.
        if (record == nullptr) co_return;

        bool codeCounts = false;
        if (redeem) {
            redeem = false;
            codeCounts = co_await RedeemPromoCode(code);
            // The record may be reached only through the module again once the service answered.
            module.GetReturnBonusFullStatus(cfg.get(), record, stage, step);
            if (record == nullptr) co_return;
        }
        // Read after the service has answered, so time spent waiting counts towards the step's
        // duration.
        const korv::Timestamp now = korv::Timestamp::Now();
        const bool due = record->stepStartedAt + step->duration < now;
        const bool requestsAction = HasAll(step->action, StepAction::RequestAction);
        if (codeCounts) record->actionDone = true;
        // Three things let a step pass: a code that counted, a duration that has run out, or an
        // action step whose action is already done.
        if (!codeCounts && !due && !(requestsAction && record->actionDone)) {
            Status::DebugLogError("Cannot proceed return bonus: promo code '" + code + "' is invalid and step's duration hasn't passed yet");
            co_return;
        }
        // Setting stageNum to the number of stages ends the campaign: later status queries find no
        // stage, while the record still blocks a new activation.
        if (HasAll(step->action, StepAction::FailNotCompleted) && !record->actionDone) {
            record->actionDone = false;
            record->giftClaimed = false;
            record->stageNum = static_cast<std::int32_t>(cfg->stages.size());
            record->stageStartedAt = now;
            record->stepStartedAt = now;
            co_return;
        }
        if (record->actionDone && HasAll(step->action, StepAction::GiveGift) && !record->giftClaimed) {
            stage->Award(cfg->awardSource());
            record->giftClaimed = true;
        }
        // Next step 0 stands for the end of the stage. In a stage of 3 steps, step 1 leads to 2
        // and step 2 to 0; once the action is done and the gift given, the remaining steps are
        // skipped.
        std::int32_t next = record->stepNum + 1 < static_cast<std::int32_t>(stage->steps.size()) ? record->stepNum + 1 : 0;
        if (record->actionDone && record->giftClaimed) next = 0;
        record->stepNum = next;
        // After a performed action the next step starts now. Otherwise it starts at the planned
        // end of this one, so late calls do not shift the schedule: a 1-day step begun on day 0
        // and handled on day 3 is followed by one that starts on day 1.
        const korv::Timestamp nextStart = requestsAction && record->actionDone ? now : record->stepStartedAt + step->duration;
        if (next == 0) {
            record->stageNum += 1;
            record->stepNum = 0;
            // Gives the gift at the end of the stage when the action was done but no GiveGift step
            // has paid it. The stage pointer still refers to the finished stage, although stageNum
            // has already moved on.
            if (record->actionDone && !record->giftClaimed) stage->Award(cfg->awardSource());
            record->actionDone = false;
            record->giftClaimed = false;
            record->stageStartedAt = nextStart;
            StatEvent("BonusNextStage").SetItem(cfg->itemId).Field("stage", record->stageNum).Field("promo_code", code).Send();
        }
        record->stepStartedAt = nextStart;

        // Stage and step still point at what was just finished, so they are looked up again; a
        // null step means that the campaign is over.
        module.GetReturnBonusFullStatus(cfg.get(), record, stage, step);
        if (step == nullptr) co_return;
        const bool stepDue = record->stepStartedAt + step->duration <= korv::Timestamp::Now();
        // Ends quietly when the new step has to wait. Another pass would reach the refusal above
        // and log an error although this request did advance the campaign.
        if (!stepDue && !(record->actionDone && HasAll(step->action, StepAction::RequestAction))) co_return;
    }
}

void ComebackBonus::ActivateComeBackTomorrow::Process(ComebackBonus& module) {
    // The activation time is kept after the claim, so this test also stops a second activation
    // once the gift has been taken.
    if (!module.ComeBackTomorrowActivatedAt.IsNull()) return;
    const configs::ABTestComeBackTomorrowActive* test = nullptr;
    if (!configs::ABTestsData::GetAbTestByType(test, nullptr)) return;
    module.ComeBackTomorrowClaimed = false;
    module.ComeBackTomorrowActivatedAt = korv::Timestamp::Now();
}

void ComebackBonus::ClaimComeBackTomorrow::Process(ComebackBonus& module, Inventory::RewardsResponse&) {
    if (!module.CanClaimComeBackTomorrow()) return;
    const ComeBackTomorrowData* data = ComeBackTomorrowData::Instance();
    // The configuration is not null here, because CanClaimComeBackTomorrow needs it to work out
    // the claim time. The claimed flag is set after the award, so an exception from the award
    // leaves the gift unclaimed.
    TransactionInfo(&TransactionSource::ComeBackTomorrowGift).Award(Inventory::ExpandAward(data->gift, false, 1));
    module.ComeBackTomorrowClaimed = true;
}

void ComebackBonus::CollectComebackBonus::Process(ComebackBonus& module, Inventory::RewardsResponse&) {
    if (!module.CanCollectBonus) Fail("Cannot collect comeback bonus");
    TransactionInfo(&TransactionSource::ComebackBonus).Award(module.CurrentReward());
    // Clearing the flag allows a later absence to earn another reward, and the raised count brings
    // the account closer to the limit tested in Check.
    module.CanCollectBonus = false;
    module.CollectedRewardsCount = korv::WrapAdd(module.CollectedRewardsCount, 1);
    const ComebackBonusData* data = ComebackBonusData::Instance();
    // The reward is already given and counted at this point; without a configured offer there is
    // just nothing to restart.
    if (data == nullptr || !data->offer) return;
    Offers& offers = Offers::Instance();
    // The start has to come last, after the cancel and the reset, so that the request ends with
    // the offer started.
    offers.DoCancelOffer(*data->offer);
    offers.ResetOffer(*data->offer);
    offers.DoStartOffer(data->offer, configs::GameData::Get<ComebackBonusData>(data->itemId, false), std::nullopt, data->duration, 0);
}

}  // namespace tamrows::modules
