#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/framework/configloader/data_asset.h"

namespace quarnel::bundler {
class DirectoryBundleLoader;
}
namespace tamrows::configs {
class ExpeditionNode;
}

namespace tamrows::client {

// The funnel milestones of the attribution layer (a data asset of kind
// "ExternalAnalyticsFunnelEvents", named by GlobalContent::externalAnalyticsFunnelEvents): an
// attribution event per expedition node, sent when the node is completed, and a FireBase event per
// player level up to maxLevel. Main thread.
class ExternalAnalyticsFunnelEvents : public korv::DataAsset {
public:
    static constexpr std::string_view AssetKind = "ExternalAnalyticsFunnelEvents";

    struct Entry {
        // The node; when null, looked up by nodeId ("<expedition key>.<file id>") at Init.
        std::shared_ptr<const configs::ExpeditionNode> node;
        std::string nodeId;
        // The attribution event sent once the node is completed.
        std::string name;
    };

    std::vector<Entry> entries;
    // The last player level reported to the FireBase plug-in.
    std::int32_t maxLevel = 10;
    // The prefix of the level events ("level_" followed by the level in decimal).
    std::string levelPrefixFirebase = "level_";

    // Registers the waits for this initialisation with the current GameCallbacks: each entry whose
    // node is not completed yet sends its name to the SDK when it is (ExternalAnalytics
    // SendFunnelEventAf); each level above the player's up to maxLevel sends its level event to the
    // FireBase plug-in when reached. The waits end with the GameCallbacks that holds them; nothing
    // without a GameCallbacks or a profile.
    void Init();

    // The asset in its file's object: "entries" ({"node": text id, "name": text}), "maxLevel",
    // "levelPrefixFirebase" (each optional). Raises std::invalid_argument for a malformed one.
    static std::shared_ptr<ExternalAnalyticsFunnelEvents> FromJson(std::string_view text);
};

// Registers the asset kind with the client's asset decoders. Start-up.
void RegisterAttributionAssetKinds(quarnel::bundler::DirectoryBundleLoader& decoders);

}  // namespace tamrows::client
