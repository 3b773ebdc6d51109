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

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AdDeviceFilter)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AdsGlobalConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AdsGlobalConfig::DeviceRestrictions)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AdsGlobalConfig::DeviceRestrictions::Restrictions)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AdsGlobalConfig::ExitInfoScoreConversion)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AdvertisementData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AnyPurchaseLiveOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AnyPurchaseLiveOfferVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AppExitReason)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CouponLiveOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CouponOfferVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::AdsGlobalConfig>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::XSollaWebData>)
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
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOfferFreeReward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOfferIgnoreRow)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOfferPurchase)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOfferRow)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOfferScoreAward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOfferStartup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOfferVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ObstacleDiscountLiveOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ObstacleDiscountVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PickOneDealLiveOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::Segmentation)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SegmentationType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SequentialOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SimpleLiveOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SimpleOfferVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::StampCardBonusOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::StampCardBonusOffer::ExtraStampConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::StampCardBonusOffer::StampCardOfferSegment)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::StampCardBonusOffer::StampConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::StampCardOfferVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ThreeInOneLiveOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ThreeInOneOfferVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::XSollaWebData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::XSollaWebData::SystemLanguage)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::XSollaWebData::XSollaReplacement)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::XSollaWebData::XsollaLocale)
