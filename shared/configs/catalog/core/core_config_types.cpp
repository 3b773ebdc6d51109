#include "shared/configs/catalog/core/detail/area_registration.h"
#include "shared/configs/catalog/core/energy_config.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/core/local_notifications.h"
#include "shared/configs/catalog/core/request_settings.h"
#include "shared/configs/catalog/core/update_app_actions.h"
#include "shared/configs/catalog/core/update_rewards_claim.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/runtime/config_types.h"
#include "shared/profile/country.h"
#include "shared/profile/platform_store.h"

// The rest of the config type descriptions that core_registration.cpp registers (their headers declare
// them extern), compiled apart from it to keep each unit within the build budget
// (docs/architecture.md, "Build budget").
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OneTimeAwardInfo)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SpeculativeRequestConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SpeculativeRequestConfig::Entry)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SpeedupDynamicPrice)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SpeedupType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SpeedupTypeInfo)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TelemetryConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::UpdateAppAction)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::UpdateAppActionClampTimers)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::UpdateAppActionClampTimers::TimerClamp)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::UpdateAppActionConvertPileofGifts)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::UpdateAppActions)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::UpdateAppResourcesAward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::UpdateAppResourcesAward::Block)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::WebTokensConfig)
