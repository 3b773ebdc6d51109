#include "shared/configs/live/offers/ads_config.h"
#include "shared/configs/live/offers/detail/deployment_secrets.h"
#include "shared/configs/live/offers/detail/offer_registration_parts.h"
#include "shared/configs/live/offers/live_offer.h"
#include "shared/configs/live/offers/live_offer_kinds.h"
#include "shared/configs/live/offers/segmentation.h"
#include "shared/configs/live/offers/stamp_card_offer.h"
#include "shared/configs/live/offers/xsolla_web_data.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

namespace {

// The closed live-offer base of a variant kind and its version record; the names are the C++
// ones ("LiveOffer<SimpleOfferVariant>", "LiveOffer<SimpleOfferVariant>.Version").
template <class Variant>
void LiveOfferOf(korv::ConfigTypes& configs, std::string_view variantName) {
    const std::string name = "LiveOffer<" + std::string(variantName) + ">";
    const std::string fullName = "tamrows::configs::LiveOffer<tamrows::configs::" + std::string(variantName) + ">";
    configs.Type<LiveOffer<Variant>>(name, fullName).Abstract();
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
    configs.Type<LiveOffer<>>("LiveOffer").Abstract();

    configs.Type<SimpleOfferVariant>("SimpleOfferVariant");
    LiveOfferOf<SimpleOfferVariant>(configs, "SimpleOfferVariant");
    configs.Type<SimpleLiveOffer>("SimpleLiveOffer");
    configs.Type<PickOneDealLiveOffer>("PickOneDealLiveOffer");
    configs.Type<ThreeInOneOfferVariant>("ThreeInOneOfferVariant");
    LiveOfferOf<ThreeInOneOfferVariant>(configs, "ThreeInOneOfferVariant");
    configs.Type<ThreeInOneLiveOffer>("ThreeInOneLiveOffer");
    configs.Type<InfinityOfferVariant>("InfinityOfferVariant");
    LiveOfferOf<InfinityOfferVariant>(configs, "InfinityOfferVariant");
    configs.Type<InfinityLiveOffer>("InfinityLiveOffer");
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
    configs.Type<StampCardOfferVariant>("StampCardOfferVariant");
    LiveOfferOf<StampCardOfferVariant>(configs, "StampCardOfferVariant");
    configs.Type<Stamp>("StampCardBonusOffer");
    configs.Type<Stamp::StampConfig>("StampConfig", "tamrows::configs::StampCardBonusOffer::StampConfig").NestedIn<Stamp>();
    configs.Type<Stamp::ExtraStampConfig>("ExtraStampConfig", "tamrows::configs::StampCardBonusOffer::ExtraStampConfig")
        .NestedIn<Stamp>();
    configs.Type<Stamp::StampCardOfferSegment>("StampCardOfferSegment",
                                               "tamrows::configs::StampCardBonusOffer::StampCardOfferSegment")
        .NestedIn<Stamp>();
}

// The ads rules and the web-shop settings.
void RegisterAdsAndWebShopTypes(korv::ConfigTypes& configs) {
    configs.Type<AppExitReason>("AppExitReason");
    configs.Type<AdDeviceFilter>("AdDeviceFilter");
    configs.Type<Dependency<korv::Duration>>("Dependency<Duration>", "tamrows::Dependency<korv::Duration>");
    configs.Type<AdvertisementData>("AdvertisementData");
    using Ads = AdsGlobalConfig;
    configs.Type<GameItemSingleton<Ads>>("GameItemSingleton<AdsGlobalConfig>",
                                         "tamrows::configs::GameItemSingleton<tamrows::configs::AdsGlobalConfig>")
        .Abstract();
    configs.Type<Ads>("AdsGlobalConfig");
    configs.Type<Ads::DeviceRestrictions>("DeviceRestrictions", "tamrows::configs::AdsGlobalConfig::DeviceRestrictions")
        .NestedIn<Ads>();
    configs.Type<Ads::DeviceRestrictions::Restrictions>(
               "Restrictions", "tamrows::configs::AdsGlobalConfig::DeviceRestrictions::Restrictions")
        .NestedIn<Ads::DeviceRestrictions>();
    configs.Type<Ads::ExitInfoScoreConversion>("ExitInfoScoreConversion",
                                               "tamrows::configs::AdsGlobalConfig::ExitInfoScoreConversion")
        .NestedIn<Ads>();

    using Web = XSollaWebData;
    configs.Type<GameItemSingleton<Web>>("GameItemSingleton<XSollaWebData>",
                                         "tamrows::configs::GameItemSingleton<tamrows::configs::XSollaWebData>")
        .Abstract();
    configs.Type<Web>("XSollaWebData");
    KeepDeploymentSecretsOutOfPackedFiles<Web>(korv::ConfigType::Of<Web>());
    configs.Type<Web::SystemLanguage>("SystemLanguage", "tamrows::configs::XSollaWebData::SystemLanguage").NestedIn<Web>();
    configs.Type<Web::XsollaLocale>("XsollaLocale", "tamrows::configs::XSollaWebData::XsollaLocale").NestedIn<Web>();
    configs.Type<Web::XsollaPurchase>("XsollaPurchase", "tamrows::configs::XSollaWebData::XsollaPurchase").NestedIn<Web>();
    configs.Type<Web::XSollaReplacement>("XSollaReplacement", "tamrows::configs::XSollaWebData::XSollaReplacement")
        .NestedIn<Web>();
}

}  // namespace tamrows::configs::detail
