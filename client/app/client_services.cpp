#include "client/app/client_services.h"

#include "client/engine_bridge/platform_adapters.h"
#include "client/gui/text/client_locale.h"
#include "client/gui/text/localization_utils.h"

namespace tamrows::client {

ClientServices::ClientServices(std::filesystem::path configsFile, std::shared_ptr<LogTally> tally, EngineAdapters& adapters,
                               bool verbose)
    : HostServices(std::move(configsFile), std::make_shared<EngineLogger>(verbose), std::move(tally)), adapters_(adapters) {}

std::optional<std::string> ClientServices::DeviceCountry() {
    const std::string& region = adapters_.Host().Device().region;
    if (region.empty()) return std::nullopt;
    return region;
}

korv::Task<void> ClientServices::LoadAndSetLocale(std::optional<std::string> language) {
    return ClientLocale::LoadAndSetLocale(language);
}

std::string ClientServices::TimeLeftText(korv::Timestamp expiration) {
    return LocalizationUtils::TimeLeftString(expiration)->ToString();
}

}  // namespace tamrows::client
