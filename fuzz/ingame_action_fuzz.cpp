// Feeds arbitrary action texts to the in-game action parser: it never crashes, a known route comes
// with exactly one value slot per declared parameter, and the address check of web texts never
// fails. The same bytes are read as an asset file of the start-up kinds (the action kinds among
// them): only the reader's invalid-argument error may come out, and an action read has a route.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "client/bundles/directory_bundle_loader.h"
#include "client/startup/home_scene_loading_pack.h"
#include "client/startup/ingame_action_kinds.h"
#include "client/startup/ingame_actions.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"

namespace {

using tamrows::client::ActionValues;
using tamrows::client::IngameActions;

const IngameActions& Actions() {
    static const std::shared_ptr<IngameActions> actions = [] {
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        auto made = std::make_shared<IngameActions>();
        made->AddActions({std::make_shared<tamrows::client::IngameActionExpeditionScreen>(),
                          std::make_shared<tamrows::client::IngameActionCartEventScreen>(),
                          std::make_shared<tamrows::client::IngameActionGotoEventLocation>(),
                          std::make_shared<tamrows::client::IngameActionPointAtTimerGift>()});
        return made;
    }();
    return *actions;
}

const quarnel::bundler::DirectoryBundleLoader& Loader() {
    static const std::shared_ptr<quarnel::bundler::DirectoryBundleLoader> loader = [] {
        auto made = std::make_shared<quarnel::bundler::DirectoryBundleLoader>();
        tamrows::client::RegisterStartupAssetKinds(*made);
        return made;
    }();
    return *loader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<tamrows::configs::IngameActionRef> action;
    ActionValues values;
    if (Actions().ParseAction(text, action, values)) {
        if (!action || values.size() != action->ParameterNames().size()) std::abort();
    } else if (action || !values.empty()) {
        std::abort();
    }
    (void)tamrows::client::IsAbsoluteHttpAddress(text);
    (void)tamrows::client::UrlUnescape(text);
    try {
        const quarnel::bundler::Asset asset = Loader().Decode(text);
        if (const auto read = asset.As<tamrows::configs::IngameActionRef>(); read && read->Route().empty()) std::abort();
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
