#include "client/app/client_services.h"

#include "client/engine_bridge/platform_adapters.h"

namespace tamrows::client {

ClientServices::ClientServices(std::filesystem::path configsFile, std::shared_ptr<LogTally> tally, EngineAdapters& adapters,
                               bool verbose)
    : HostServices(std::move(configsFile), std::make_shared<EngineLogger>(verbose), std::move(tally)), adapters_(adapters) {}

}  // namespace tamrows::client
