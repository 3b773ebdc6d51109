/*
 * Registers the daily, infinity, main, piggy bank, simple and three-in-one offers together with
 * the types nested in them. Each offer class is entered first and its nested types follow, linked
 * to their owner by NestedIn. Several nested types have general short names, so the full name
 * passed as the second string is what keeps them distinct. The macro lines at the end make the
 * matching type descriptions, written with full names because they stand outside the namespace.
 */
#include "shared/configs/live/offers/daily_offers.h"
#include "shared/configs/live/offers/disco_offer.h"
#include "shared/configs/live/offers/gacha_data.h"
#include "shared/configs/live/offers/lab_offer.h"
#include "shared/configs/live/offers/luck_dice_offer.h"
#include "shared/configs/live/offers/offer_chain.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/configs/live/offers/popup_noise.h"
#include "shared/configs/live/offers/resource_spending_offers.h"
#include "shared/configs/live/offers/reward_offers.h"
#include "shared/configs/live/offers/detail/offer_registration_parts.h"
#include "shared/configs/live/offers/infinity_offers.h"
#include "shared/configs/live/offers/main_offers.h"
#include "shared/configs/live/offers/piggy_bank_offer.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/runtime/config_types.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::configs::detail {

// The calendar-started and automatic offer kinds.
void RegisterOfferKindTypes(korv::ConfigTypes& configs) {
    using Daily = DailyOffers;
    // The alias only shortens the C++ side. The strings still spell DailyOffers in full, as the
    // text must hold the real class name and not the alias.
    configs.Type<Daily>("DailyOffers");
    configs.Type<Daily::GroupOfferInfo>("GroupOfferInfo", "tamrows::configs::DailyOffers::GroupOfferInfo").NestedIn<Daily>();
    configs.Type<Daily::PurchaseGroup>("PurchaseGroup", "tamrows::configs::DailyOffers::PurchaseGroup").NestedIn<Daily>();
    // SortType is nested two levels deep. Its owner is PurchaseGroup and not DailyOffers, so
    // NestedIn names the inner class and the full name carries both levels.
    configs.Type<Daily::PurchaseGroup::SortType>("SortType", "tamrows::configs::DailyOffers::PurchaseGroup::SortType")
        .NestedIn<Daily::PurchaseGroup>();
    configs.Type<Daily::ForceShowSettings>("ForceShowSettings", "tamrows::configs::DailyOffers::ForceShowSettings")
        .NestedIn<Daily>();

    configs.Type<InfinityOffers>("InfinityOffers");
    // The item type is declared inside InfinityOffers, so the template argument, the full name and
    // the NestedIn owner all have to agree on that class.
    configs.Type<InfinityOffers::InfinityOfferItem>("InfinityOfferItem",
                                                    "tamrows::configs::InfinityOffers::InfinityOfferItem")
        .NestedIn<InfinityOffers>();
    // This is a different class from the PurchaseGroup of DailyOffers above, although both entries
    // use the same short name. Copying one entry for the other without changing all three mentions
    // of the owner would mix them up.
    configs.Type<InfinityOffers::PurchaseGroup>("PurchaseGroup", "tamrows::configs::InfinityOffers::PurchaseGroup")
        .NestedIn<InfinityOffers>();

    configs.Type<MainOffers>("MainOffers");
    // PaymentGroupInfo and StartingOfferInfo are siblings, both owned directly by MainOffers, so
    // neither names the other as its owner.
    configs.Type<MainOffers::PaymentGroupInfo>("PaymentGroupInfo", "tamrows::configs::MainOffers::PaymentGroupInfo")
        .NestedIn<MainOffers>();
    configs.Type<MainOffers::StartingOfferInfo>("StartingOfferInfo", "tamrows::configs::MainOffers::StartingOfferInfo")
        .NestedIn<MainOffers>();

    using Piggy = PiggyBankOffer;
    configs.Type<Piggy>("PiggyBankOffer");
    // The short name is just Type, which says nothing without its owner. The full name and the
    // link to PiggyBankOffer give it its meaning.
    configs.Type<Piggy::Type>("Type", "tamrows::configs::PiggyBankOffer::Type").NestedIn<Piggy>();
    configs.Type<Piggy::PiggyBankInstance>("PiggyBankInstance", "tamrows::configs::PiggyBankOffer::PiggyBankInstance")
        .NestedIn<Piggy>();
    // The variant type belongs directly to PiggyBankOffer, beside PiggyBankInstance and not inside
    // it.
    configs
        .Type<Piggy::PiggyBankPurchaseGroupVariant>("PiggyBankPurchaseGroupVariant",
                                                    "tamrows::configs::PiggyBankOffer::PiggyBankPurchaseGroupVariant")
        .NestedIn<Piggy>();

    configs.Type<SimpleOffer>("SimpleOffer");
    configs.Type<ThreeInOneOffer>("ThreeInOneOffer");
    // Only this nested type needs an owner and a full name. SimpleOffer and ThreeInOneOffer above
    // sit directly in tamrows::configs and are entered by short name alone.
    configs.Type<ThreeInOneOffer::PaymentGroupConfig>("PaymentGroupConfig",
                                                      "tamrows::configs::ThreeInOneOffer::PaymentGroupConfig")
        .NestedIn<ThreeInOneOffer>();
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyOffers)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyOffers::ForceShowSettings)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyOffers::GroupOfferInfo)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyOffers::PurchaseGroup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DailyOffers::PurchaseGroup::SortType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::InfinityOffers)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::InfinityOffers::InfinityOfferItem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::InfinityOffers::PurchaseGroup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MainOffers)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MainOffers::PaymentGroupInfo)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MainOffers::StartingOfferInfo)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PiggyBankOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PiggyBankOffer::PiggyBankInstance)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PiggyBankOffer::PiggyBankPurchaseGroupVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PiggyBankOffer::Type)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SimpleOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ThreeInOneOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ThreeInOneOffer::PaymentGroupConfig)
