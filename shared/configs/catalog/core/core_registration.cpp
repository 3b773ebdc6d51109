#include "shared/configs/catalog/core/detail/area_registration.h"

#include "shared/configs/catalog/core/energy_config.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/core/local_notifications.h"
#include "shared/configs/catalog/core/request_settings.h"
#include "shared/configs/catalog/core/update_app_actions.h"
#include "shared/framework/extended/config_types.h"
#include "shared/profile/country.h"
#include "shared/profile/platform_store.h"

namespace tamrows::configs::detail {

// The global balance, energy, notification, update, request and telemetry settings.
void RegisterCoreConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared");
    configs.Type<Country>("Country", "tamrows::Country");
    configs.Type<PlatformStore>("PlatformStore", "tamrows::PlatformStore");
    configs.Type<LevelData>("LevelData", "tamrows::LevelData");

    configs.Type<SpeedupType>("SpeedupType", "tamrows::configs::SpeedupType");
    configs.Type<SpeedupDynamicPrice>("SpeedupDynamicPrice", "tamrows::configs::SpeedupDynamicPrice");
    configs.Type<SpeedupTypeInfo>("SpeedupTypeInfo", "tamrows::configs::SpeedupTypeInfo");
    configs.Type<OneTimeAwardInfo>("OneTimeAwardInfo", "tamrows::configs::OneTimeAwardInfo");
    configs.Type<ImporterBuiltInResources>("ImporterBuiltInResources", "tamrows::configs::ImporterBuiltInResources");
    configs.Type<GlobalConfigIcons>("GlobalConfigIcons", "tamrows::configs::GlobalConfigIcons");
    configs.Type<CashToCurrencyConversion>("CashToCurrencyConversion", "tamrows::configs::CashToCurrencyConversion");
    configs.Type<EnergyConfig>("EnergyConfig", "tamrows::configs::EnergyConfig");
    configs.Type<GameItemSingleton<GlobalConfigs>>("GameItemSingleton<GlobalConfigs>",
                                                   "tamrows::configs::GameItemSingleton<tamrows::configs::GlobalConfigs>")
        .Abstract();
    configs.Type<GlobalConfigs>("GlobalConfigs", "tamrows::configs::GlobalConfigs");

    configs.Type<NotificationTrigger>("NotificationTrigger", "tamrows::configs::NotificationTrigger");
    configs.Type<LocalNotificationData>("LocalNotificationData", "tamrows::configs::LocalNotificationData");
    configs.Type<LocalNotificationData::Text>("Text", "tamrows::configs::LocalNotificationData::Text").NestedIn<LocalNotificationData>();
    configs.Type<GameItemContainer<LocalNotificationData>>("GameItemContainer<LocalNotificationData>",
                                                           "tamrows::configs::GameItemContainer<tamrows::configs::LocalNotificationData>")
        .Abstract();
    configs.Type<NotificationConfigBase>(
               "GameItemContainerSingleton<NotificationConfig, LocalNotificationData>",
               "tamrows::configs::GameItemContainerSingleton<tamrows::configs::NotificationConfig, tamrows::configs::LocalNotificationData>")
        .Abstract();
    configs.Type<NotificationConfig>("NotificationConfig", "tamrows::configs::NotificationConfig");

    configs.Type<UpdateAppAction>("UpdateAppAction", "tamrows::configs::UpdateAppAction").Abstract();
    configs.Type<GameItemContainer<UpdateAppAction>>("GameItemContainer<UpdateAppAction>",
                                                     "tamrows::configs::GameItemContainer<tamrows::configs::UpdateAppAction>")
        .Abstract();
    configs.Type<UpdateAppActionsBase>(
               "GameItemContainerSingleton<UpdateAppActions, UpdateAppAction>",
               "tamrows::configs::GameItemContainerSingleton<tamrows::configs::UpdateAppActions, tamrows::configs::UpdateAppAction>")
        .Abstract();
    configs.Type<UpdateAppActions>("UpdateAppActions", "tamrows::configs::UpdateAppActions");
    configs.Type<UpdateAppActionClampTimers>("UpdateAppActionClampTimers", "tamrows::configs::UpdateAppActionClampTimers");
    configs.Type<UpdateAppActionClampTimers::TimerClamp>("TimerClamp", "tamrows::configs::UpdateAppActionClampTimers::TimerClamp")
        .NestedIn<UpdateAppActionClampTimers>();
    configs.Type<UpdateAppActionConvertPileofGifts>("UpdateAppActionConvertPileofGifts",
                                                    "tamrows::configs::UpdateAppActionConvertPileofGifts");
    configs.Type<UpdateAppResourcesAward>("UpdateAppResourcesAward", "tamrows::configs::UpdateAppResourcesAward");
    configs.Type<UpdateAppResourcesAward::Block>("Block", "tamrows::configs::UpdateAppResourcesAward::Block")
        .NestedIn<UpdateAppResourcesAward>();

    configs.Type<GameItemSingleton<SpeculativeRequestConfig>>(
               "GameItemSingleton<SpeculativeRequestConfig>", "tamrows::configs::GameItemSingleton<tamrows::configs::SpeculativeRequestConfig>")
        .Abstract();
    configs.Type<SpeculativeRequestConfig>("SpeculativeRequestConfig", "tamrows::configs::SpeculativeRequestConfig");
    configs.Type<SpeculativeRequestConfig::Entry>("Entry", "tamrows::configs::SpeculativeRequestConfig::Entry")
        .NestedIn<SpeculativeRequestConfig>();
    configs.Type<TelemetryConfig>("TelemetryConfig", "tamrows::configs::TelemetryConfig");
    configs.Type<GameItemSingleton<WebTokensConfig>>("GameItemSingleton<WebTokensConfig>",
                                                     "tamrows::configs::GameItemSingleton<tamrows::configs::WebTokensConfig>")
        .Abstract();
    configs.Type<WebTokensConfig>("WebTokensConfig", "tamrows::configs::WebTokensConfig");
}

}  // namespace tamrows::configs::detail
