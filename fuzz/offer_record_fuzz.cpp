// Feeds arbitrary bytes as a stored offer record and a stored payment pre-process record, the
// records that keep purchase references: reading never crashes, fails only with the serializer's
// or the purchase reference's own errors, and a record read once writes back to bytes that read
// to the same purchases. The record's state bag is also read as each offer kind's state object
// (stamp card, disco wheel, lab, dice board, raccoon shop) and the wheel's history queried.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "shared/configs/live/offers/disco_offer.h"
#include "shared/configs/live/offers/lab_offer.h"
#include "shared/configs/live/offers/luck_dice_offer.h"
#include "shared/configs/live/offers/offer_info.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/resource_spending_offers.h"
#include "shared/configs/live/offers/stamp_card_offer.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/startup/shared_logic_registration.h"

namespace {

// Registers the shared logic and two purchases the stored ids may name.
bool Setup() {
    tamrows::RegisterSharedLogic();
    korv::ReflectionInitialization::Initialize();
    static const auto a = [] {
        auto purchase = std::make_shared<tamrows::configs::OfferPurchaseData>();
        purchase->purchaseId = "a";
        return purchase;
    }();
    static const auto b = [] {
        auto purchase = std::make_shared<tamrows::configs::CashPurchaseData>();
        purchase->purchaseId = "b";
        return purchase;
    }();
    tamrows::configs::PurchasesList::RegisterPurchase(*a, "fuzz");
    tamrows::configs::PurchasesList::RegisterPurchase(*b, "fuzz");
    return true;
}

template <class T>
bool Read(std::span<const std::uint8_t> bytes, T& record) {
    try {
        korv::Serialization::Deserialize(bytes, record);
        return true;
    } catch (const korv::SerializationException&) {
    } catch (const korv::InvalidOperationException&) {
    } catch (const korv::NotSupportedException&) {
    }
    return false;
}

// Reads the record's state bag as T, on a copy (a bag holds one type once read).
template <class T>
void ReadState(const tamrows::configs::OfferInfo& record) {
    tamrows::configs::OfferInfo copy = record;
    try {
        copy.data.TryGetPtr<T>();
    } catch (const korv::SerializationException&) {
    } catch (const korv::InvalidOperationException&) {
    } catch (const korv::NotSupportedException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    const std::span<const std::uint8_t> bytes(data, size);

    tamrows::configs::OfferInfo record;
    if (Read(bytes, record)) {
        const std::vector<std::uint8_t> written = korv::Serialization::Serialize(record);
        tamrows::configs::OfferInfo again;
        if (!Read(std::span<const std::uint8_t>(written), again) || again.purchases != record.purchases) std::abort();
        ReadState<tamrows::configs::StampCardBonusOffer::StampState>(record);
        ReadState<tamrows::configs::LabOffer::LabOfferProgress>(record);
        ReadState<tamrows::configs::LuckDiceOffer::LuckDiceProgress>(record);
        ReadState<tamrows::configs::RacoonShopOffer::ShopState>(record);
        ReadState<tamrows::configs::DiscoOffer::DiscoState>(record);
        try {
            tamrows::configs::OfferInfo wheel = record;
            for (std::int32_t back = -1; back <= 3; ++back) tamrows::configs::DiscoOffer::GetLastRewardId(wheel, back);
        } catch (const korv::SerializationException&) {
        } catch (const korv::InvalidOperationException&) {
        } catch (const korv::NotSupportedException&) {
        }
    }
    tamrows::configs::PaymentPreProcessInfo info;
    if (Read(bytes, info)) {
        const std::vector<std::uint8_t> written = korv::Serialization::Serialize(info);
        tamrows::configs::PaymentPreProcessInfo again;
        if (!Read(std::span<const std::uint8_t>(written), again) || again.purchase != info.purchase) std::abort();
    }
    return 0;
}
