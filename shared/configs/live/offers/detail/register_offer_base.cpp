#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/detail/offer_registration_parts.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

// The offer base, purchases and price points, payment groups and the offer calendar.
void RegisterOfferBaseTypes(korv::ConfigTypes& configs) {
    configs.Type<OfferState>("OfferState", "tamrows::configs::OfferState");
    configs.Type<TemporaryEventListTarget>("TemporaryEventListTarget", "tamrows::configs::TemporaryEventListTarget");
    configs.Type<DiscountDisplayMode>("DiscountDisplayMode", "tamrows::configs::DiscountDisplayMode");
    configs.Type<OfferBase>("OfferBase", "tamrows::configs::OfferBase").Abstract();
    configs.Type<VirtualOffer>("VirtualOffer", "tamrows::configs::VirtualOffer").Abstract();
    configs.Type<OfferSegmentation>("OfferSegmentation", "tamrows::configs::OfferSegmentation");
    configs.Type<OfferSegmentation::Segment>("Segment", "tamrows::configs::OfferSegmentation::Segment")
        .NestedIn<OfferSegmentation>();

    configs.Type<Pricepoint>("Pricepoint", "tamrows::configs::Pricepoint");
    configs.Type<GameItemContainer<Pricepoint>>("GameItemContainer<Pricepoint>",
                                                "tamrows::configs::GameItemContainer<tamrows::configs::Pricepoint>")
        .Abstract();
    configs
        .Type<GameItemContainerSingleton<PricepointList, Pricepoint>>(
            "GameItemContainerSingleton<PricepointList, Pricepoint>",
            "tamrows::configs::GameItemContainerSingleton<tamrows::configs::PricepointList, tamrows::configs::Pricepoint>")
        .Abstract();
    configs.Type<PricepointList>("PricepointList", "tamrows::configs::PricepointList");
    configs.Type<PurchaseData>("PurchaseData", "tamrows::configs::PurchaseData").Abstract();
    configs.Type<GameItemContainer<PurchaseData>>("GameItemContainer<PurchaseData>",
                                                  "tamrows::configs::GameItemContainer<tamrows::configs::PurchaseData>")
        .Abstract();
    configs.Type<ComponentContainer<PurchaseData>>("ComponentContainer<PurchaseData>",
                                                   "tamrows::configs::ComponentContainer<tamrows::configs::PurchaseData>")
        .Abstract();
    configs.Type<PurchasesList>("PurchasesList", "tamrows::configs::PurchasesList");
    configs.Type<BundlePurchaseData>("BundlePurchaseData", "tamrows::configs::BundlePurchaseData");
    configs.Type<CashPurchaseData>("CashPurchaseData", "tamrows::configs::CashPurchaseData");
    configs.Type<OfferPurchaseData>("OfferPurchaseData", "tamrows::configs::OfferPurchaseData");
    configs.Type<OfferDynamicPurchaseData>("OfferDynamicPurchaseData", "tamrows::configs::OfferDynamicPurchaseData");
    configs.Type<SubscriptionData>("SubscriptionData", "tamrows::configs::SubscriptionData");
    configs.Type<SubscriptionData::Period>("Period", "tamrows::configs::SubscriptionData::Period")
        .NestedIn<SubscriptionData>();
    configs.Type<PurchasePair>("PurchasePair", "tamrows::configs::PurchasePair");
    configs.Type<SimplePurchase>("SimplePurchase", "tamrows::configs::SimplePurchase");

    configs.Type<CalendarOffer>("CalendarOffer", "tamrows::configs::CalendarOffer").Abstract();
    configs.Type<CalendarOffer::CalendarOfferStyle>("CalendarOfferStyle",
                                                    "tamrows::configs::CalendarOffer::CalendarOfferStyle")
        .NestedIn<CalendarOffer>();
    configs.Type<GameItemSingleton<OfferCalendar>>("GameItemSingleton<OfferCalendar>",
                                                   "tamrows::configs::GameItemSingleton<tamrows::configs::OfferCalendar>")
        .Abstract();
    configs.Type<OfferCalendar>("OfferCalendar", "tamrows::configs::OfferCalendar");
    configs.Type<OfferCalendar::Startup>("Startup", "tamrows::configs::OfferCalendar::Startup").NestedIn<OfferCalendar>();


    configs.Type<GameItemSingleton<PaymentsData>>("GameItemSingleton<PaymentsData>",
                                                  "tamrows::configs::GameItemSingleton<tamrows::configs::PaymentsData>")
        .Abstract();
    configs.Type<PaymentsData>("PaymentsData", "tamrows::configs::PaymentsData");
}

}  // namespace tamrows::configs::detail
