/*
 * Enters the ads settings and the web-shop settings into the registry passed in, then makes the
 * type descriptions for them. Both halves follow one order: the singleton base closed over the
 * settings class, the class itself, then the types nested in it. The web-shop half has one more
 * step, which strips the deployment secrets from the description that the packer and the dump
 * read.
 */
#include "shared/configs/live/offers/detail/offer_registration_parts.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/configs/live/offers/detail/deployment_secrets.h"
#include "shared/configs/live/offers/live_offer.h"
#include "shared/configs/live/offers/live_offer_kinds.h"
#include "shared/configs/live/offers/segmentation.h"
#include "shared/configs/live/offers/stamp_card_offer.h"
#include "shared/configs/live/offers/xsolla_web_data.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// The ads rules and the web-shop settings.
void RegisterAdsAndWebShopTypes(korv::ConfigTypes& configs) {
    configs.Type<AppExitReason>("AppExitReason");
    configs.Type<AdDeviceFilter>("AdDeviceFilter");
    // The second argument spells out the full C++ name with its namespaces; here it is given for
    // templates and nested types, while plain classes pass the short name alone.
    configs.Type<Dependency<korv::Duration>>("Dependency<Duration>", "tamrows::Dependency<korv::Duration>");
    configs.Type<AdvertisementData>("AdvertisementData");
    using Ads = AdsGlobalConfig;
    // The closed singleton goes ahead of AdsGlobalConfig to keep bases before the classes deriving
    // from them.
    configs.Type<GameItemSingleton<Ads>>("GameItemSingleton<AdsGlobalConfig>",
                                         "tamrows::configs::GameItemSingleton<tamrows::configs::AdsGlobalConfig>")
        .Abstract();
    configs.Type<Ads>("AdsGlobalConfig");
    configs.Type<Ads::DeviceRestrictions>("DeviceRestrictions", "tamrows::configs::AdsGlobalConfig::DeviceRestrictions")
        .NestedIn<Ads>();
    // Nested two levels deep, so its owner is DeviceRestrictions and not Ads; the owner is
    // registered just before it.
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
    // Edits in place the one description that Of returns for XSollaWebData, erasing each field
    // whose member carries DeploymentSecretAttribute. Without this call those members would be
    // ordinary fields that a packed file could carry. It covers the fields of XSollaWebData alone:
    // a marked member in one of the nested types below would need a call for that type.
    KeepDeploymentSecretsOutOfPackedFiles<Web>(korv::ConfigType::Of<Web>());
    // The short names of the nested types do not mention their owner; the full name and NestedIn
    // do.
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
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AppExitReason)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::AdsGlobalConfig>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::XSollaWebData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::XSollaWebData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::XSollaWebData::SystemLanguage)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::XSollaWebData::XSollaReplacement)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::XSollaWebData::XsollaLocale)
