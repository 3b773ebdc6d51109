/*
 * Runs a passport from its start conditions to its purchase and picks the rewards for the player's
 * purchase group. A custom purchase forwards both payment steps to its purchasable:
 * CalculatePreProcessInfo fills the rewards into info, and Purchase later changes the player's
 * record or awards what info holds. That record belongs to the module behind IPassportFacts and is
 * reached by pointer, so a change made here is a change to the module's state.
 */
#include "shared/configs/catalog/progression/passport.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/runtime/profile.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"

namespace tamrows::configs {

namespace {

constexpr std::string_view kPassportModule = "Passport";

// The entry at index, pulled to the nearest end: in a list of 3, index 5 gives entry 2 and index
// -1 gives entry 0. The empty list must be answered first, since std::clamp would otherwise get an
// upper bound of -1 below its lower bound 0, which is undefined. The pointer refers into the list,
// so it holds only while the list is unchanged.
template <class T>
const T* Clamped(const std::vector<T>& list, std::int32_t index) {
    if (list.empty()) return nullptr;
    return &list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<std::int32_t>(list.size()) - 1))];
}

// Whether the bonus time (start + bonusDuration) still runs.
bool BonusTimeRuns(const PassportData& passport, const PassportProgress& progress) {
    return !(progress.startTime + passport.bonusDuration).Passed();
}

}  // namespace

IPassportFacts* IPassportFacts::CurrentForUpdate() {
    korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr || !korv::ModuleBase::ModuleExists(kPassportModule)) return nullptr;
    // The cast gives null when the module does not implement IPassportFacts, so callers have one
    // null check for every way the facts can be absent.
    return dynamic_cast<IPassportFacts*>(&profile->GetModule(kPassportModule, false));
}

// Exercises ---------------------------------------------------------------------------------------

PassportReward PassportExercise::GetReward() const {
    const auto* passport = dynamic_cast<const PassportData*>(owner);
    const PassportProgress* progress = passport ? passport->GetProgress() : nullptr;
    // Three cases: the record's group, else the passport's fallback group, else 0 when the owner
    // is not a passport.
    const std::int32_t group = progress ? progress->purchaseGroup : passport ? passport->purchaseGroupFallback : 0;
    const PassportReward* reward = Clamped(passportRewards, group);
    return reward ? *reward : PassportReward{};
}

bool LevelPassportExercise::CanComplete() const { return Inventory::InstanceReadonly().level >= level; }

bool ExpeditionCompleteExercise::CanComplete() const { return SharedUtils::IsCompleted(node.get()); }

// The passport -----------------------------------------------------------------------------------

PassportProgress* PassportData::GetProgress() const {
    IPassportFacts* passports = IPassportFacts::CurrentForUpdate();
    return passports ? passports->GetProgress(*this) : nullptr;
}

Requirement PassportData::requirement() const {
    return Requirement::ExpeditionNode(prerequisite.get(), false) & Requirement::NpeRequirement(npePrerequisite);
}

Requirement PassportData::deactivateRequirement() const {
    const PassportProgress* progress = GetProgress();
    // The time limit applies only in the Started state; once the passport is Active or Finished,
    // only the node can withdraw it. For example, with a duration of 30 days, a passport started
    // on day 0 and bought on day 10 is not withdrawn on day 30.
    if (progress != nullptr && duration != korv::Duration() && progress->state == PassportState::Started) {
        return Requirement::Time(progress->startTime + duration);
    }
    return Requirement::ExpeditionNode(deactivateNode.get(), false);
}

const PassportData::PassportPurchaseInfo* PassportData::GetPurchaseInfo() const {
    const PassportProgress* progress = GetProgress();
    return Clamped(purchasesInfo, progress ? progress->purchaseGroup : purchaseGroupFallback);
}

bool PassportData::CanHandlePurchase(const IPurchaseData* purchase) const {
    const ABTestOfferPurchaseReplacement* replacement = nullptr;
    if (ABTestsData::GetAbTestByType(replacement, nullptr)) replacement->GetReverseReplacement(purchase);
    // The lambda copies the pointer, so the reverse replacement has to come before the search.
    return std::any_of(purchasesInfo.begin(), purchasesInfo.end(), [purchase](const PassportPurchaseInfo& entry) {
        // Both sides are compared as IPurchaseData pointers, by identity and not by content.
        // Entries without a purchase are skipped, so a null argument matches nothing.
        return entry.purchase != nullptr && static_cast<const IPurchaseData*>(entry.purchase.get()) == purchase;
    });
}

bool PassportData::CalculatePreProcessInfo(const IPurchaseData*, PaymentPreProcessInfo& info) const {
    const PassportProgress* progress = GetProgress();
    if (progress == nullptr || progress->state != PassportState::Started) return false;
    info.purchasable = GameData::Get<PassportData>(itemId, false);
    // Taken once before the loop, so all exercises of this call are treated alike even if the
    // bonus time ends meanwhile.
    const bool bonus = BonusTimeRuns(*this, *progress);
    for (const auto& exercise : elements) {
        // Asks only whether the condition holds now; the record's completedExercises are not
        // consulted.
        if (!exercise || !exercise->CanComplete()) continue;
        const PassportReward reward = exercise->GetReward();
        // Rewards are appended, so anything already in info stays.
        info.rewards.insert(info.rewards.end(), reward.rewards.begin(), reward.rewards.end());
        if (bonus) info.rewards.insert(info.rewards.end(), reward.bonusRewards.begin(), reward.bonusRewards.end());
    }
    return true;
}

bool PassportData::Purchase(const IPurchaseData*, const TransactionInfo& transaction, PaymentPreProcessInfo& info) const {
    PassportProgress* progress = GetProgress();
    if (progress == nullptr) return false;
    if (progress->state == PassportState::Finished) {
        // A Finished passport keeps its state and bonus flag; only the rewards gathered in info
        // are paid.
        transaction.Award(info.rewards);
    } else {
        // The bonus time is judged again at completion, not taken from the pre-processing: with 7
        // days, a purchase completed on day 6 enables the bonus and one on day 8 does not.
        progress->IsBonusEnable = BonusTimeRuns(*this, *progress);
        progress->state = PassportState::Active;
    }
    return true;
}

// The custom purchase --------------------------------------------------------------------------

bool CustomUnlockPurchaseData::CalculatePreProcessInfo(PaymentPreProcessInfo& info) const {
    const auto* target = dynamic_cast<const ICustomPurchasable*>(purchasable.get());
    return target != nullptr && target->CalculatePreProcessInfo(this, info);
}

bool CustomUnlockPurchaseData::Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const {
    const auto* target = dynamic_cast<const ICustomPurchasable*>(purchasable.get());
    // The target goes first, and its refusal ends the purchase before the base class has done
    // anything.
    if (target == nullptr || !target->Purchase(this, transaction, info)) return false;
    PurchaseData::Purchase(transaction, info);
    return true;
}

}  // namespace tamrows::configs
