#include "shared/configs/catalog/core/update_app_actions.h"

#include "shared/framework/core/system_errors.h"

namespace tamrows::configs {

void UpdateAppActionClampTimers::Perform() { throw korv::NotImplementedException(); }

void UpdateAppActionConvertPileofGifts::Perform() { throw korv::NotImplementedException(); }

void UpdateAppResourcesAward::Perform() { throw korv::NotImplementedException(); }

}  // namespace tamrows::configs
