/*
 * Enters segmentation, the live-offer framework, its offer kinds and the stamp card into the
 * registry passed in. Shared row and reward types come first, then the general live-offer base,
 * then the kinds one after another. A kind with its own variant takes three steps: the variant,
 * the live-offer base closed over it through LiveOfferOf, and the concrete offer. The descriptions
 * behind these registrations are made partly at the end here and partly in live_offer_types.cpp,
 * so a new type needs its KORV_CONFIG_TYPE_INSTANCE in exactly one of the two.
 */
#include "shared/configs/live/offers/ads_config.h"
#include "shared/configs/live/offers/detail/deployment_secrets.h"
#include "shared/configs/live/offers/detail/offer_registration_parts.h"
#include "shared/configs/live/offers/live_offer.h"
#include "shared/configs/live/offers/live_offer_kinds.h"
#include "shared/configs/live/offers/segmentation.h"
#include "shared/configs/live/offers/stamp_card_offer.h"
#include "shared/configs/live/offers/xsolla_web_data.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

namespace {

// The closed live-offer base of a variant kind and its version record; the names are the C++
// ones ("LiveOffer<SimpleOfferVariant>", "LiveOffer<SimpleOfferVariant>.Version").
template <class Variant>
void LiveOfferOf(korv::ConfigTypes& configs, std::string_view variantName) {
    // Nothing ties variantName to Variant, so the caller must pass the unqualified name of the
    // same class. The conversion to std::string is needed because a string literal and a
    // string_view cannot be joined with +.
    const std::string name = "LiveOffer<" + std::string(variantName) + ">";
    // The namespace appears twice, before the template and before its argument:
    // "SimpleOfferVariant" gives
    // "tamrows::configs::LiveOffer<tamrows::configs::SimpleOfferVariant>".
    const std::string fullName = "tamrows::configs::LiveOffer<tamrows::configs::" + std::string(variantName) + ">";
    configs.Type<LiveOffer<Variant>>(name, fullName).Abstract();
    // Each closed base has its own Version type, and all of them share the short name "Version";
    // the full name and the owner tell them apart. The owner is registered on the line before. The
    // typename and template keywords are required because both names depend on Variant.
    configs.Type<typename LiveOffer<Variant>::Version>("Version", fullName + "::Version").template NestedIn<LiveOffer<Variant>>();
}

}  // namespace

// Segmentation, the live-offer framework and its kinds, the stamp card.
void RegisterLiveOfferTypes(korv::ConfigTypes& configs) {
    configs.Type<SegmentationType>("SegmentationType");
    configs.Type<Segmentation>("Segmentation");

    configs.Type<LiveOfferRow>("LiveOfferRow");
    configs.Type<LiveOfferIgnoreRow>("LiveOfferIgnoreRow");
    configs.Type<LiveOfferFreeReward>("LiveOfferFreeReward");
    configs.Type<LiveOfferScoreAward>("LiveOfferScoreAward");
    configs.Type<LiveOfferPurchase>("LiveOfferPurchase");
    configs.Type<LiveOfferVariant>("LiveOfferVariant");
    configs.Type<LiveOfferStartup>("LiveOfferStartup");
    // The general base, listed as LiveOffer<void> among the instances at the end. It is registered
    // by hand because LiveOfferOf would build a variant name into it and add a Version type.
    configs.Type<LiveOffer<>>("LiveOffer").Abstract();

    // The pattern for a new kind: SimpleOfferVariant, then LiveOffer<SimpleOfferVariant> with its
    // Version, then SimpleLiveOffer. Moving the concrete offer up would break the rule that bases
    // precede the classes deriving from them.
    configs.Type<SimpleOfferVariant>("SimpleOfferVariant");
    LiveOfferOf<SimpleOfferVariant>(configs, "SimpleOfferVariant");
    configs.Type<SimpleLiveOffer>("SimpleLiveOffer");
    // Brings no variant of its own, so there is no LiveOfferOf call for it; a kind like this needs
    // just the one line.
    configs.Type<PickOneDealLiveOffer>("PickOneDealLiveOffer");
    configs.Type<ThreeInOneOfferVariant>("ThreeInOneOfferVariant");
    LiveOfferOf<ThreeInOneOfferVariant>(configs, "ThreeInOneOfferVariant");
    configs.Type<ThreeInOneLiveOffer>("ThreeInOneLiveOffer");
    configs.Type<InfinityOfferVariant>("InfinityOfferVariant");
    LiveOfferOf<InfinityOfferVariant>(configs, "InfinityOfferVariant");
    configs.Type<InfinityLiveOffer>("InfinityLiveOffer");
    // Registered alone as well, with no variant or closed base of its own.
    configs.Type<SequentialOffer>("SequentialOffer");
    configs.Type<AnyPurchaseLiveOfferVariant>("AnyPurchaseLiveOfferVariant");
    LiveOfferOf<AnyPurchaseLiveOfferVariant>(configs, "AnyPurchaseLiveOfferVariant");
    configs.Type<AnyPurchaseLiveOffer>("AnyPurchaseLiveOffer");
    configs.Type<CouponOfferVariant>("CouponOfferVariant");
    LiveOfferOf<CouponOfferVariant>(configs, "CouponOfferVariant");
    configs.Type<CouponLiveOffer>("CouponLiveOffer");
    configs.Type<ObstacleDiscountVariant>("ObstacleDiscountVariant");
    LiveOfferOf<ObstacleDiscountVariant>(configs, "ObstacleDiscountVariant");
    configs.Type<ObstacleDiscountLiveOffer>("ObstacleDiscountLiveOffer");

    using Stamp = StampCardBonusOffer;
    // The stamp card follows the same three steps, then adds its nested types.
    configs.Type<StampCardOfferVariant>("StampCardOfferVariant");
    LiveOfferOf<StampCardOfferVariant>(configs, "StampCardOfferVariant");
    configs.Type<Stamp>("StampCardBonusOffer");
    // The nested types come after Stamp, which NestedIn names as their owner. A further nested
    // type needs its full name spelled through StampCardBonusOffer in the same way, since the
    // short name alone does not show where it belongs.
    configs.Type<Stamp::StampConfig>("StampConfig", "tamrows::configs::StampCardBonusOffer::StampConfig").NestedIn<Stamp>();
    configs.Type<Stamp::ExtraStampConfig>("ExtraStampConfig", "tamrows::configs::StampCardBonusOffer::ExtraStampConfig")
        .NestedIn<Stamp>();
    configs.Type<Stamp::StampCardOfferSegment>("StampCardOfferSegment",
                                               "tamrows::configs::StampCardBonusOffer::StampCardOfferSegment")
        .NestedIn<Stamp>();
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AnyPurchaseLiveOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AnyPurchaseLiveOfferVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CouponLiveOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CouponOfferVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::InfinityLiveOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::InfinityOfferVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOffer<tamrows::configs::AnyPurchaseLiveOfferVariant>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOffer<tamrows::configs::AnyPurchaseLiveOfferVariant>::Version)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOffer<tamrows::configs::CouponOfferVariant>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOffer<tamrows::configs::CouponOfferVariant>::Version)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOffer<tamrows::configs::InfinityOfferVariant>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOffer<tamrows::configs::InfinityOfferVariant>::Version)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOffer<tamrows::configs::ObstacleDiscountVariant>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOffer<tamrows::configs::ObstacleDiscountVariant>::Version)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOffer<tamrows::configs::SimpleOfferVariant>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOffer<tamrows::configs::SimpleOfferVariant>::Version)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOffer<tamrows::configs::StampCardOfferVariant>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOffer<tamrows::configs::StampCardOfferVariant>::Version)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOffer<tamrows::configs::ThreeInOneOfferVariant>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOffer<tamrows::configs::ThreeInOneOfferVariant>::Version)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOffer<void>)
