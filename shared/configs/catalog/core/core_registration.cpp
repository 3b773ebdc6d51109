/*
 * Registers the core settings types, with their names and nesting, in one pass over a single
 * ConfigTypes object. Two groups are handed to helper functions in the middle of the sequence, so
 * the order of registration runs through them as well. The macro lines at the end make part of the
 * type descriptions; core_config_types.cpp makes others, such as that of TelemetryConfig. A type
 * added here whose header declares its description extern needs one such line in exactly one of
 * the two files.
 */
#include "shared/configs/catalog/core/detail/area_registration.h"
#include "shared/configs/catalog/core/detail/core_registration_parts.h"

#include "shared/configs/catalog/core/energy_config.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/core/request_settings.h"
#include "shared/configs/catalog/core/update_app_actions.h"
#include "shared/configs/catalog/core/update_rewards_claim.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/runtime/config_types.h"
#include "shared/profile/country.h"
#include "shared/profile/platform_store.h"

namespace tamrows::configs::detail {

// The global balance, energy, notification, update, request and telemetry settings.
void RegisterCoreConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared", "tamrows::configs");
    // These three types live in tamrows, not in the tamrows::configs given to the constructor, so
    // their qualified names are spelled out. Types directly inside tamrows::configs pass just the
    // short name.
    configs.Type<Country>("Country", "tamrows::Country");
    configs.Type<PlatformStore>("PlatformStore", "tamrows::PlatformStore");
    configs.Type<LevelData>("LevelData", "tamrows::LevelData");
    // The item's order gates name types of this library, so they are described here rather than by
    // the item core that declares ItemData.
    korv::AddConfigField<ItemData, &ItemData::npeOrderPrerequisite>("npeOrderPrerequisite");
    // Both keys are plain strings beside a member pointer. Renaming the member does not change the
    // key, and the compiler does not notice when the two differ.
    korv::AddConfigField<ItemData, &ItemData::orderPrerequisite>("orderPrerequisite");

    configs.Type<SpeedupType>("SpeedupType");
    configs.Type<SpeedupDynamicPrice>("SpeedupDynamicPrice");
    configs.Type<SpeedupTypeInfo>("SpeedupTypeInfo");
    configs.Type<OneTimeAwardInfo>("OneTimeAwardInfo");
    configs.Type<ImporterBuiltInResources>("ImporterBuiltInResources");
    configs.Type<GlobalConfigIcons>("GlobalConfigIcons");
    configs.Type<CashToCurrencyConversion>("CashToCurrencyConversion");
    configs.Type<EnergyConfig>("EnergyConfig");
    // A template instance needs its qualified name written out because the argument between the
    // angle brackets is qualified too, which a prefix in front of the short name would not give.
    // The entry is marked abstract; the concrete GlobalConfigs follows it.
    configs.Type<GameItemSingleton<GlobalConfigs>>("GameItemSingleton<GlobalConfigs>",
                                                   "tamrows::configs::GameItemSingleton<tamrows::configs::GlobalConfigs>")
        .Abstract();
    configs.Type<GlobalConfigs>("GlobalConfigs");

    // Uses a ConfigTypes of its own over the same registrar, so nothing set up on the local object
    // carries over.
    RegisterNotificationConfigs(registrar);

    configs.Type<UpdateAppAction>("UpdateAppAction").Abstract();
    configs.Type<GameItemContainer<UpdateAppAction>>("GameItemContainer<UpdateAppAction>",
                                                     "tamrows::configs::GameItemContainer<tamrows::configs::UpdateAppAction>")
        .Abstract();
    // The string spells out the full template with both arguments, not the alias
    // UpdateAppActionsBase used in the code. It has to follow a rename of either argument by hand.
    configs.Type<UpdateAppActionsBase>(
               "GameItemContainerSingleton<UpdateAppActions, UpdateAppAction>",
               "tamrows::configs::GameItemContainerSingleton<tamrows::configs::UpdateAppActions, tamrows::configs::UpdateAppAction>")
        .Abstract();
    configs.Type<UpdateAppActions>("UpdateAppActions");
    configs.Type<UpdateAppActionClampTimers>("UpdateAppActionClampTimers");
    // The short name leaves out the enclosing class, so NestedIn records the owner and the second
    // argument carries the full path. The owner is registered on the line before.
    configs.Type<UpdateAppActionClampTimers::TimerClamp>("TimerClamp", "tamrows::configs::UpdateAppActionClampTimers::TimerClamp")
        .NestedIn<UpdateAppActionClampTimers>();
    configs.Type<UpdateAppActionConvertPileofGifts>("UpdateAppActionConvertPileofGifts");
    configs.Type<UpdateAppResourcesAward>("UpdateAppResourcesAward");
    configs.Type<UpdateAppResourcesAward::Block>("Block", "tamrows::configs::UpdateAppResourcesAward::Block")
        .NestedIn<UpdateAppResourcesAward>();
    RegisterUpdateRewardsClaim(registrar);

    configs.Type<GameItemSingleton<SpeculativeRequestConfig>>(
               "GameItemSingleton<SpeculativeRequestConfig>", "tamrows::configs::GameItemSingleton<tamrows::configs::SpeculativeRequestConfig>")
        .Abstract();
    configs.Type<SpeculativeRequestConfig>("SpeculativeRequestConfig");
    // Entry is as general a short name as Block above; the qualified name and NestedIn tie it to
    // SpeculativeRequestConfig.
    configs.Type<SpeculativeRequestConfig::Entry>("Entry", "tamrows::configs::SpeculativeRequestConfig::Entry")
        .NestedIn<SpeculativeRequestConfig>();
    // Registered without a GameItemSingleton entry, unlike the configs before and after it.
    configs.Type<TelemetryConfig>("TelemetryConfig");
    configs.Type<GameItemSingleton<WebTokensConfig>>("GameItemSingleton<WebTokensConfig>",
                                                     "tamrows::configs::GameItemSingleton<tamrows::configs::WebTokensConfig>")
        .Abstract();
    configs.Type<WebTokensConfig>("WebTokensConfig");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CashToCurrencyConversion)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EnergyConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainerSingleton<tamrows::configs::UpdateAppActions, tamrows::configs::UpdateAppAction>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::GlobalConfigs>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::SpeculativeRequestConfig>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::WebTokensConfig>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GlobalConfigIcons)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GlobalConfigs)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ImporterBuiltInResources)
