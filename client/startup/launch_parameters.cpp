#include "client/startup/launch_parameters.h"

#include "client/kernel/engine_seams.h"
#include "engine/content/json_record.h"

namespace tamrows::client {

korv::BuildVersion LaunchParameters::Parameters::ToBuildVersion() const {
    korv::BuildVersion version;
    version.bundlesPlatform = bundlesPlatform;
    version.announceUrl = announceUrl;
    version.stand = stand;
    version.version = this->version;
    version.bundlesUrl = bundlesUrl;
    version.flags = flags;
    version.build = build;
    return version;
}

LaunchParameters LaunchParameters::FromJson(std::string_view bytes) {
    return engine::content::FromJson<LaunchParameters>(bytes, "LaunchParameters");
}

std::shared_ptr<LaunchParameters> LaunchParameters::Get() {
    const auto bytes = Engine::Folders().LoadResource("LaunchParameters");
    if (!bytes) return nullptr;
    return std::make_shared<LaunchParameters>(
        FromJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())));
}

}  // namespace tamrows::client
