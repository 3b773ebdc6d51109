// Feeds arbitrary announcement documents through the game's records, the stand and package choice
// and the forced-update check: each ends in a selection, a SharedLogicException or the reader's
// FormatException, never a crash.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <boost/json/parse.hpp>

#include "client/kernel/tamrows_network_transport.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/framework/versioning/version_errors.h"

namespace {

using tamrows::client::TamrowsNetworkTransport;

// The transport with the country of a previous announcement set by the fuzzer.
class FuzzTransport final : public TamrowsNetworkTransport {
public:
    FuzzTransport() : TamrowsNetworkTransport({}, "", "", false) {}
    void SetPreviousCountry(std::optional<std::string> country) { geoCountry_ = std::move(country); }
};

void Select(FuzzTransport& transport, const TamrowsNetworkTransport::AnnounceRoot& root) {
    try {
        const auto selection = transport.SelectBestVersion(root).GetResult();
        // Both halves of a selection are set, or neither.
        if ((std::get<0>(selection) == nullptr) != (std::get<1>(selection) == nullptr)) __builtin_trap();
    } catch (const korv::SharedLogicException& error) {
        if (error.errorType() != korv::ErrorType::Maintenance && error.errorType() != korv::ErrorType::UpdateRequired) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        return true;
    }();
    (void)quiet;
    static FuzzTransport transport;

    boost::json::error_code error;
    const auto document = boost::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (error || !document.is_object()) return 0;
    TamrowsNetworkTransport::AnnounceRoot root;
    try {
        quarnel::zeph::announce::detail::ReadObject(document.as_object(), root);
    } catch (const korv::FormatException&) {
        return 0;
    }
    // The client versions: a number, none, a text, and the first package's own version; each with
    // and without hidden packages, any stand or the first one, before and after a Russian
    // announcement.
    std::string firstVersion;
    std::string firstStand;
    if (!root.stands.empty()) {
        firstStand = root.stands[0].name;
        if (!root.stands[0].versions.empty()) firstVersion = root.stands[0].versions[0].version.value;
    }
    for (const std::string& version : {std::string("1.5.0"), std::string(), std::string("dev"), firstVersion}) {
        for (const bool allowHidden : {false, true}) {
            for (const std::string& stand : {std::string(), firstStand}) {
                transport.version = version;
                transport.allowHidden = allowHidden;
                transport.stand = stand;
                transport.SetPreviousCountry(allowHidden ? std::optional<std::string>("RU") : std::nullopt);
                Select(transport, root);
            }
        }
    }
    for (const auto& stand : root.stands) {
        (void)TamrowsNetworkTransport::IsForceUpdateRequired(stand.metadata.forceUpdateClients, 1234,
                                                             korv::BuildKind::Android);
        (void)TamrowsNetworkTransport::IsForceUpdateRequired(stand.metadata.forceUpdateClients);
    }
    return 0;
}
