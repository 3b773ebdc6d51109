#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/configloader/data_asset.h"
#include "shared/runtime/game_item_base.h"

namespace tamrows::configs {

// The asset that lists every config item of a client build. When the asset system initialises it,
// it hands the list to the current shared-logic object's config provider; the client's configs
// come from here, not from the packed configuration file.
class ConfigManifest : public korv::DataAsset, public korv::IAssetManifest {
public:
    // Every config item of the build, in load order.
    std::vector<std::shared_ptr<korv::GameItemBase>> allConfigs;
    // The content hash of the listed configs, for the build's bookkeeping.
    std::optional<std::string> configHash;

    // Gives a new list holding allConfigs to the current shared-logic object's config provider
    // (LoadConfigsFromFixedList). Raises std::logic_error when no shared-logic object is started.
    void Initialize() override;

    BOOST_DESCRIBE_CLASS(ConfigManifest, (korv::DataAsset), (allConfigs, configHash), (), ())
};

}  // namespace tamrows::configs
