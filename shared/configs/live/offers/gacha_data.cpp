/*
 * Sells one extra try of the open lucky draw and finds a draw's rewards and extra-try package by
 * payment group. The pre-process step stores the open draw in info.purchasable; the purchase step
 * compares it with the draw open at that moment before adding the try.
 */
#include "shared/configs/live/offers/gacha_data.h"

#include "shared/configs/catalog/core/module_facts.h"
#include "shared/configs/live/offers/gacha_facts.h"
#include "shared/configs/live/offers/payment_records.h"

namespace tamrows::configs {

namespace {

constexpr std::string_view kGachaModule = "Gacha";

}  // namespace

const IGachaFacts* IGachaFacts::Current() { return CurrentModuleFacts<IGachaFacts>(kGachaModule); }

IGachaFacts* IGachaFacts::CurrentForUpdate() {
    korv::Profile* profile = korv::Profile::current();
    // GetModule returns a reference, so the module's existence is checked first; the pointer cast
    // then turns a module without this interface into null instead of an exception.
    if (profile == nullptr || !korv::ModuleBase::ModuleExists(kGachaModule)) return nullptr;
    return dynamic_cast<IGachaFacts*>(&profile->GetModule(kGachaModule, false));
}

bool GachaPurchaseData::CalculatePreProcessInfo(PaymentPreProcessInfo& info) const {
    const IGachaFacts* gacha = IGachaFacts::Current();
    std::shared_ptr<GachaData> draw = gacha ? gacha->GetCurrent() : nullptr;
    // An extra try is sold only once the free ones are used up.
    if (!draw || gacha->GetTryCount() > 0) return false;
    info.purchasable = std::move(draw);
    return true;
}

bool GachaPurchaseData::Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const {
    IGachaFacts* gacha = IGachaFacts::CurrentForUpdate();
    const std::shared_ptr<GachaData> draw = gacha ? gacha->GetCurrent() : nullptr;
    // Shared pointers compare by address, so a draw that closed or was replaced since
    // pre-processing stops here, before a try is added or the purchase recorded.
    if (!draw || info.purchasable != draw) return false;
    gacha->AddTry();
    PurchaseData::Purchase(transaction, info);
    return true;
}

const std::vector<WeightedItem<ItemStack>>* GachaData::GetRewards(std::int32_t paymentGroup) const {
    // With keys 0, 3 and 5, group 4 takes the entry of key 3. The search needs ascending keys, and
    // the returned pointer is valid only while this draw's rewards stay unchanged.
    const std::int32_t index = BinarySearch::FindIndex(std::span<const RewardsEntry>(rewards), paymentGroup);
    return index < 0 ? nullptr : &rewards[static_cast<std::size_t>(index)].value;
}

std::shared_ptr<GachaPurchaseData> GachaData::GetPurchase(std::int32_t paymentGroup) const {
    const std::int32_t index = BinarySearch::FindIndex(std::span<const PurchaseEntry>(purchases), paymentGroup);
    return index < 0 ? nullptr : purchases[static_cast<std::size_t>(index)].value;
}

}  // namespace tamrows::configs
