#include "client/app/client_services.h"

#include "client/engine_bridge/platform_adapters.h"

namespace tamrows::client {

ClientServices::ClientServices(std::filesystem::path configsFile, std::shared_ptr<LogTally> tally, EngineAdapters& adapters,
                               bool verbose)
    : HostServices(std::move(configsFile), std::make_shared<EngineLogger>(verbose), std::move(tally)), adapters_(adapters) {}

std::optional<std::string> ClientServices::DeviceCountry() {
    const std::string& region = adapters_.Host().Device().region;
    if (region.empty()) return std::nullopt;
    return region;
}

}  // namespace tamrows::client
