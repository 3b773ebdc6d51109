/*
 * Registers the local notification types, from the trigger and the single notification up to the
 * container that holds them. RegisterCoreConfigs calls it partway through its own list, with the
 * same registrar. The macro lines below make the type descriptions for the classes registered
 * here, including the singleton base under its full template name.
 */
#include "shared/configs/catalog/core/detail/core_registration_parts.h"

#include "shared/configs/catalog/core/local_notifications.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

void RegisterNotificationConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared", "tamrows::configs");
    configs.Type<NotificationTrigger>("NotificationTrigger");
    configs.Type<LocalNotificationData>("LocalNotificationData");
    // Text is nested in LocalNotificationData, so its qualified path is given and its owner is
    // registered first.
    configs.Type<LocalNotificationData::Text>("Text", "tamrows::configs::LocalNotificationData::Text").NestedIn<LocalNotificationData>();
    configs.Type<GameItemContainer<LocalNotificationData>>("GameItemContainer<LocalNotificationData>",
                                                           "tamrows::configs::GameItemContainer<tamrows::configs::LocalNotificationData>")
        .Abstract();
    // The two generic container types are marked abstract and come before NotificationConfig, the
    // concrete one. Their names are literal strings that must be edited along with the class
    // names.
    configs.Type<NotificationConfigBase>(
               "GameItemContainerSingleton<NotificationConfig, LocalNotificationData>",
               "tamrows::configs::GameItemContainerSingleton<tamrows::configs::NotificationConfig, tamrows::configs::LocalNotificationData>")
        .Abstract();
    configs.Type<NotificationConfig>("NotificationConfig");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainerSingleton<tamrows::configs::NotificationConfig, tamrows::configs::LocalNotificationData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LocalNotificationData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LocalNotificationData::Text)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NotificationConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NotificationTrigger)
