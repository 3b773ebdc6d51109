/*
 * Copies the list of shared pointers for the provider, so allConfigs keeps its entries while both
 * lists refer to the same config items.
 */
#include "shared/configs/export/config_manifest.h"

#include <stdexcept>

#include "shared/runtime/shared_logic_base.h"

namespace tamrows::configs {

void ConfigManifest::Initialize() {
    korv::SharedLogicBase* logic = korv::SharedLogicBase::Instance();
    if (logic == nullptr) throw std::logic_error("ConfigManifest.Initialize needs a started shared-logic object");
    logic->configs.LoadConfigsFromFixedList(std::vector<std::shared_ptr<korv::GameItemBase>>(allConfigs));
}

}  // namespace tamrows::configs
