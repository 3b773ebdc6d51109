/*
 * Turns payments into loyalty points and pays the programme's step, periodic, chapter and
 * compensation rewards, all through transactions. Points from payments and compensation are
 * awarded as TamrowerPoints stacks, and the inventory handler for those stacks calls AddPoints.
 * The collect requests check first, award next and record the claim last, so an award that throws
 * leaves the claim open. Their checks rely on Fail not returning.
 */
#include "shared/modules/bonuses/tamrower_bonus.h"

#include <string>

#include "shared/configs/catalog/progression/tamrower_bonus.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/transaction_extra.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::modules {

using configs::ItemStack;
using configs::TamrowerBonusData;

namespace {

std::int32_t CountOf(std::size_t size) { return static_cast<std::int32_t>(size); }

// A purchase config held by the loaded configuration, as the transaction extra takes it (not
// owned).
std::shared_ptr<const IPurchaseData> Unowned(const IPurchaseData* purchase) {
    // Aliasing an empty shared_ptr gives a pointer with no control block, so releasing it never
    // deletes the purchase. The configuration must therefore outlive every transaction extra that
    // holds it.
    return std::shared_ptr<const IPurchaseData>(std::shared_ptr<const IPurchaseData>(), purchase);
}

}  // namespace

TamrowerBonus::TamrowerBonus() {
    if (const TamrowerBonusData* data = TamrowerBonusData::Instance()) collectedRewards = BitArray(CountOf(data->steps.size()));
}

void TamrowerBonus::AddPoints(std::int32_t amount) { points = korv::WrapAdd(points, amount); }

void TamrowerBonus::ServerCreate() {
    Module::ServerCreate();
    const TamrowerBonusData* data = TamrowerBonusData::Instance();
    const std::int32_t chapters = data ? CountOf(data->mapChapterRewards.size()) : 0;
    if (chapterCollectedRewards) {
        chapterCollectedRewards->EnsureCapacity(chapters);
    } else {
        chapterCollectedRewards = std::make_shared<BitArray>(chapters);
    }
}

void TamrowerBonus::Event(const configs::PaymentEvent& payment, bool& changed) {
    const TamrowerBonusData* data = TamrowerBonusData::Instance();
    if (data == nullptr) return;
    TransactionInfo transaction(&TransactionSource::TamrowerBonusPayment);
    // A payment without a purchase still earns points; its transaction just carries no extra.
    if (payment.purchase) {
        auto extra = std::make_shared<TransactionExtra>();
        extra->purchase = Unowned(payment.purchase);
        transaction.extra = std::move(extra);
    }
    transaction.Award(ItemStack::TamrowerPoints(data->CalculatePurchasedPoints(payment.priceCents)));
    changed = true;
}

void TamrowerBonus::CollectTamrowerBonus::Process(TamrowerBonus& module, Inventory::RewardsResponse&) {
    const TamrowerBonusData* data = TamrowerBonusData::Instance();
    const std::int32_t count = data ? CountOf(data->steps.size()) : 0;
    // Without a configuration count is 0, so every step is refused here and data can be
    // dereferenced below. With 5 steps, 0 to 4 pass.
    if (step < 0 || step >= count) Fail("Step is not exist");
    if (module.collectedRewards[step]) Fail("Reward from step - " + std::to_string(step) + " already collected");
    // The client offers only the steps the points reach (CanCollectRewards); the rule holds to the
    // same limit, so no step pays before its threshold.
    std::int32_t stepTotal = 0;
    std::int32_t stepPoints = 0;
    // Compares indexes: if the points reach step 2, steps 0, 1 and 2 can be claimed in any order
    // and step 3 is refused. Both totals are filled only because the call needs them.
    if (step > data->GetCurrentStep(stepTotal, stepPoints)) Fail("Step is not reached");
    TransactionInfo(&TransactionSource::TamrowerBonusStep, step).Award(data->steps[static_cast<std::size_t>(step)].rewards);
    module.collectedRewards.Set(step, true);
}

void TamrowerBonus::CollectTamrowerGift::Process(TamrowerBonus& module, Inventory::RewardsResponse&) {
    const TamrowerBonusData* data = TamrowerBonusData::Instance();
    if (data == nullptr) throw korv::NullReferenceException("No Tamrower bonus configuration is loaded");
    if (!(module.lastGiftCollected + data->giftDuration).Passed()) Fail("Cannot collect tamrower gift now");
    TransactionInfo(&TransactionSource::TamrowerBonusGift).Award(Inventory::ExpandAwards(data->giftRewards, false, 1));
    // The next wait runs from this claim, not from when the gift fell due: with a 24-hour
    // duration, a gift claimed at hour 30 makes the next one due at hour 54.
    module.lastGiftCollected = korv::Timestamp::Now();
}

void TamrowerBonus::CollectCompensation::Process(TamrowerBonus& module, Inventory::RewardsResponse&) {
    if (module.compemsationReceived) Fail("Compensation already received");
    const TamrowerBonusData* data = TamrowerBonusData::Instance();
    const std::int32_t compensation = data ? data->GetCompensationPoints() : 0;
    // Uses the same source as payments but attaches no purchase.
    if (compensation > 0) TransactionInfo(&TransactionSource::TamrowerBonusPayment).Award(ItemStack::TamrowerPoints(compensation));
    module.compemsationReceived = true;
}

void TamrowerBonus::CollectChapterGift::Process(TamrowerBonus& module, Inventory::RewardsResponse&) {
    if (module.chapterCollectedRewards && (*module.chapterCollectedRewards)[chapter]) {
        Fail("Gift for chapter " + std::to_string(chapter) + " already collected");
    }
    const TamrowerBonusData* data = TamrowerBonusData::Instance();
    const std::span<const ItemStack> rewards = data ? data->GetMapChapterBonus(chapter) : std::span<const ItemStack>();
    // An empty span stands for a missing configuration as well as a chapter without a gift.
    // Returning before the mark leaves the chapter open if rewards are configured later, and
    // guarantees data is non-null below.
    if (rewards.empty()) return;
    TransactionInfo(&TransactionSource::TamrowerBonusChapter, chapter).Award(rewards);
    // Older profiles get their array at the first paid chapter gift.
    if (!module.chapterCollectedRewards) module.chapterCollectedRewards = std::make_shared<BitArray>(CountOf(data->mapChapterRewards.size()));
    module.chapterCollectedRewards->Set(chapter, true);
}

}  // namespace tamrows::modules
