#include "shared/configs/live/offers/daily_offers.h"
#include "shared/configs/live/offers/detail/offer_registration_parts.h"
#include "shared/configs/live/offers/infinity_offers.h"
#include "shared/configs/live/offers/main_offers.h"
#include "shared/configs/live/offers/piggy_bank_offer.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

// The calendar-started and automatic offer kinds.
void RegisterOfferKindTypes(korv::ConfigTypes& configs) {
    using Daily = DailyOffers;
    configs.Type<Daily>("DailyOffers", "tamrows::configs::DailyOffers");
    configs.Type<Daily::GroupOfferInfo>("GroupOfferInfo", "tamrows::configs::DailyOffers::GroupOfferInfo").NestedIn<Daily>();
    configs.Type<Daily::PurchaseGroup>("PurchaseGroup", "tamrows::configs::DailyOffers::PurchaseGroup").NestedIn<Daily>();
    configs.Type<Daily::PurchaseGroup::SortType>("SortType", "tamrows::configs::DailyOffers::PurchaseGroup::SortType")
        .NestedIn<Daily::PurchaseGroup>();
    configs.Type<Daily::ForceShowSettings>("ForceShowSettings", "tamrows::configs::DailyOffers::ForceShowSettings")
        .NestedIn<Daily>();

    configs.Type<InfinityOffers>("InfinityOffers", "tamrows::configs::InfinityOffers");
    configs.Type<InfinityOffers::InfinityOfferItem>("InfinityOfferItem",
                                                    "tamrows::configs::InfinityOffers::InfinityOfferItem")
        .NestedIn<InfinityOffers>();
    configs.Type<InfinityOffers::PurchaseGroup>("PurchaseGroup", "tamrows::configs::InfinityOffers::PurchaseGroup")
        .NestedIn<InfinityOffers>();

    configs.Type<MainOffers>("MainOffers", "tamrows::configs::MainOffers");
    configs.Type<MainOffers::PaymentGroupInfo>("PaymentGroupInfo", "tamrows::configs::MainOffers::PaymentGroupInfo")
        .NestedIn<MainOffers>();
    configs.Type<MainOffers::StartingOfferInfo>("StartingOfferInfo", "tamrows::configs::MainOffers::StartingOfferInfo")
        .NestedIn<MainOffers>();

    using Piggy = PiggyBankOffer;
    configs.Type<Piggy>("PiggyBankOffer", "tamrows::configs::PiggyBankOffer");
    configs.Type<Piggy::Type>("Type", "tamrows::configs::PiggyBankOffer::Type").NestedIn<Piggy>();
    configs.Type<Piggy::PiggyBankInstance>("PiggyBankInstance", "tamrows::configs::PiggyBankOffer::PiggyBankInstance")
        .NestedIn<Piggy>();
    configs
        .Type<Piggy::PiggyBankPurchaseGroupVariant>("PiggyBankPurchaseGroupVariant",
                                                    "tamrows::configs::PiggyBankOffer::PiggyBankPurchaseGroupVariant")
        .NestedIn<Piggy>();

    configs.Type<SimpleOffer>("SimpleOffer", "tamrows::configs::SimpleOffer");
    configs.Type<ThreeInOneOffer>("ThreeInOneOffer", "tamrows::configs::ThreeInOneOffer");
    configs.Type<ThreeInOneOffer::PaymentGroupConfig>("PaymentGroupConfig",
                                                      "tamrows::configs::ThreeInOneOffer::PaymentGroupConfig")
        .NestedIn<ThreeInOneOffer>();
}

}  // namespace tamrows::configs::detail
