/*
 * Registers the types that the other offer code builds on with the configs registry passed in:
 * offer bases, price points and purchases, the calendar and the payment groups. A plain type gives
 * just a short name, while template instances and nested types also give their full C++ name as
 * text. Abstract and NestedIn are chained onto the entry that Type has just made. The macro lines
 * after the function sit outside all namespaces and make the descriptions that the headers declare
 * extern. Such a description must be made in one source file of the program, so a type that moves
 * to another unit takes its macro line along.
 */
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/detail/offer_registration_parts.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// The offer base, purchases and price points, payment groups and the offer calendar.
void RegisterOfferBaseTypes(korv::ConfigTypes& configs) {
    configs.Type<OfferState>("OfferState");
    configs.Type<TemporaryEventListTarget>("TemporaryEventListTarget");
    configs.Type<DiscountDisplayMode>("DiscountDisplayMode");
    // Both offer bases are marked abstract. Concrete offer kinds get their own entries in the
    // other registration functions, so an offer kind added there needs no change here.
    configs.Type<OfferBase>("OfferBase").Abstract();
    configs.Type<VirtualOffer>("VirtualOffer").Abstract();
    configs.Type<OfferSegmentation>("OfferSegmentation");
    // Segment is also the short name of types nested in EnergyMarathonOffer, RewardRushOffer and
    // LuckDiceOffer. The full name and the NestedIn owner are what tell these entries apart, so
    // both have to name OfferSegmentation.
    configs.Type<OfferSegmentation::Segment>("Segment", "tamrows::configs::OfferSegmentation::Segment")
        .NestedIn<OfferSegmentation>();

    configs.Type<Pricepoint>("Pricepoint");
    // The names of a template instance are written out by hand, first with the bare argument and
    // then with full namespaces. The compiler does not compare these strings with the type in the
    // angle brackets, so renaming Pricepoint means editing both of them as well.
    configs.Type<GameItemContainer<Pricepoint>>("GameItemContainer<Pricepoint>",
                                                "tamrows::configs::GameItemContainer<tamrows::configs::Pricepoint>")
        .Abstract();
    // The two template arguments are the list type and the type of its items, in that order in the
    // code and in both strings. The list itself is registered separately below as a type that is
    // not abstract.
    configs
        .Type<GameItemContainerSingleton<PricepointList, Pricepoint>>(
            "GameItemContainerSingleton<PricepointList, Pricepoint>",
            "tamrows::configs::GameItemContainerSingleton<tamrows::configs::PricepointList, tamrows::configs::Pricepoint>")
        .Abstract();
    configs.Type<PricepointList>("PricepointList");
    configs.Type<PurchaseData>("PurchaseData").Abstract();
    configs.Type<GameItemContainer<PurchaseData>>("GameItemContainer<PurchaseData>",
                                                  "tamrows::configs::GameItemContainer<tamrows::configs::PurchaseData>")
        .Abstract();
    // PurchaseData appears in two template instances, the item container above and this component
    // container. They are separate C++ types, so neither entry covers the other and each has its
    // own names and abstract mark.
    configs.Type<ComponentContainer<PurchaseData>>("ComponentContainer<PurchaseData>",
                                                   "tamrows::configs::ComponentContainer<tamrows::configs::PurchaseData>")
        .Abstract();
    configs.Type<PurchasesList>("PurchasesList");
    configs.Type<BundlePurchaseData>("BundlePurchaseData");
    configs.Type<CashPurchaseData>("CashPurchaseData");
    configs.Type<OfferPurchaseData>("OfferPurchaseData");
    configs.Type<OfferDynamicPurchaseData>("OfferDynamicPurchaseData");
    configs.Type<SubscriptionData>("SubscriptionData");
    // Period is a very general short name. The owner given to NestedIn ties it to
    // SubscriptionData.
    configs.Type<SubscriptionData::Period>("Period", "tamrows::configs::SubscriptionData::Period")
        .NestedIn<SubscriptionData>();
    configs.Type<PurchasePair>("PurchasePair");
    configs.Type<SimplePurchase>("SimplePurchase");

    // The abstract mark applies to CalendarOffer alone. The style type nested in it gets a
    // separate entry without that mark.
    configs.Type<CalendarOffer>("CalendarOffer").Abstract();
    configs.Type<CalendarOffer::CalendarOfferStyle>("CalendarOfferStyle",
                                                    "tamrows::configs::CalendarOffer::CalendarOfferStyle")
        .NestedIn<CalendarOffer>();
    // The singleton template instance and the item type it is made for are two entries: the
    // instance is abstract, and OfferCalendar follows as an ordinary type. PaymentsData below
    // follows the same pattern.
    configs.Type<GameItemSingleton<OfferCalendar>>("GameItemSingleton<OfferCalendar>",
                                                   "tamrows::configs::GameItemSingleton<tamrows::configs::OfferCalendar>")
        .Abstract();
    configs.Type<OfferCalendar>("OfferCalendar");
    configs.Type<OfferCalendar::Startup>("Startup", "tamrows::configs::OfferCalendar::Startup").NestedIn<OfferCalendar>();


    configs.Type<GameItemSingleton<PaymentsData>>("GameItemSingleton<PaymentsData>",
                                                  "tamrows::configs::GameItemSingleton<tamrows::configs::PaymentsData>")
        .Abstract();
    configs.Type<PaymentsData>("PaymentsData");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BundlePurchaseData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CalendarOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CashPurchaseData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ComponentContainer<tamrows::configs::PurchaseData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DiscountDisplayMode)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainerSingleton<tamrows::configs::PricepointList, tamrows::configs::Pricepoint>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::OfferCalendar>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::PaymentsData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OfferBase)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OfferCalendar)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OfferCalendar::Startup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OfferDynamicPurchaseData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OfferPurchaseData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OfferSegmentation)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OfferSegmentation::Segment)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OfferState)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PaymentsData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::Pricepoint)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PricepointList)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PurchaseData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PurchasePair)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PurchasesList)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SimplePurchase)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SubscriptionData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SubscriptionData::Period)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TemporaryEventListTarget)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::VirtualOffer)
