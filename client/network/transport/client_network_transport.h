#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "client/network/transport/announce_json.h"
#include "client/network/transport/client_network_transport_core.h"
#include "shared/framework/core/shared_logic_exception.h"

namespace quarnel::zeph {

// What the version selection decided about the connection.
struct ConnectionInfo {
    // Connect through the "game-http" endpoint and the batched HTTP transport.
    bool useHttpTransport = false;
};

// The announcement records shared by every game.
struct PackageVersion {
    std::string prefix;
    std::string value;
    std::int32_t pipeline = 0;
    std::string alias;
    static constexpr auto Fields() {
        return std::make_tuple(std::pair{"prefix", &PackageVersion::prefix}, std::pair{"value", &PackageVersion::value},
                               std::pair{"pipeline", &PackageVersion::pipeline}, std::pair{"alias", &PackageVersion::alias});
    }
};

struct MaintenanceInfo {
    std::string id;
    std::int64_t startUnixTime = 0;
    std::int64_t endUnixTime = 0;
    std::string text;
    static constexpr auto Fields() {
        return std::make_tuple(std::pair{"id", &MaintenanceInfo::id},
                               std::pair{"startUnixTime", &MaintenanceInfo::startUnixTime},
                               std::pair{"endUnixTime", &MaintenanceInfo::endUnixTime},
                               std::pair{"text", &MaintenanceInfo::text});
    }
};

struct EndpointInfo {
    // "game" (WebSocket) or "game-http" (batched HTTP).
    std::string name;
    std::string route;
    static constexpr auto Fields() {
        return std::make_tuple(std::pair{"name", &EndpointInfo::name}, std::pair{"route", &EndpointInfo::route});
    }
};

// The client's transport to the game backend: discovers a stand through the announcement service,
// lets the game pick a stand and package, checks maintenance and opens the stand's WebSocket or
// batched HTTP transport. TProperties (a package's "properties") and TMetadata (a stand's
// "metadata") are the game's records, described with BOOST_DESCRIBE_STRUCT or a Fields() tuple.
template <class TProperties, class TMetadata>
class ClientNetworkTransport : public ClientNetworkTransportCore {
public:
    struct PackageInfo {
        std::string id;
        std::string name;
        PackageVersion version;
        TProperties properties{};
        bool isHidden = false;
        std::vector<MaintenanceInfo> maintenance;
        std::string currentMaintenance;
        static constexpr auto Fields() {
            return std::make_tuple(std::pair{"id", &PackageInfo::id}, std::pair{"name", &PackageInfo::name},
                                   std::pair{"version", &PackageInfo::version},
                                   std::pair{"properties", &PackageInfo::properties},
                                   std::pair{"isHidden", &PackageInfo::isHidden},
                                   std::pair{"maintenance", &PackageInfo::maintenance},
                                   std::pair{"currentMaintenance", &PackageInfo::currentMaintenance});
        }
    };

    struct StandInfo {
        std::string name;
        std::vector<EndpointInfo> endpoints;
        std::vector<PackageInfo> versions;
        std::vector<MaintenanceInfo> maintenance;
        std::string currentMaintenance;
        // "Unhealthy" marks a stand in trouble.
        std::string standStatus;
        TMetadata metadata{};
        static constexpr auto Fields() {
            return std::make_tuple(std::pair{"name", &StandInfo::name}, std::pair{"endpoints", &StandInfo::endpoints},
                                   std::pair{"versions", &StandInfo::versions},
                                   std::pair{"maintenance", &StandInfo::maintenance},
                                   std::pair{"currentMaintenance", &StandInfo::currentMaintenance},
                                   std::pair{"standStatus", &StandInfo::standStatus},
                                   std::pair{"metadata", &StandInfo::metadata});
        }

        // The route of the first endpoint of that kind, or none.
        std::optional<std::string> GetEndpoint(const std::string& kind) const {
            for (const auto& endpoint : endpoints) {
                if (endpoint.name == kind) return endpoint.route;
            }
            return std::nullopt;
        }
    };

    struct AnnounceRoot {
        std::string country;
        std::vector<StandInfo> stands;
        std::int64_t serverUnixTime = 0;
        static constexpr auto Fields() {
            return std::make_tuple(std::pair{"country", &AnnounceRoot::country}, std::pair{"stands", &AnnounceRoot::stands},
                                   std::pair{"serverUnixTime", &AnnounceRoot::serverUnixTime});
        }
    };

    // The chosen package and the stand holding it (both null: nothing suits this client).
    using Selection = std::tuple<std::shared_ptr<PackageInfo>, std::shared_ptr<StandInfo>, ConnectionInfo>;

    using ClientNetworkTransportCore::ClientNetworkTransportCore;

    // Discovery and connection: shuts an earlier message transport down, reads the first
    // announcement document, asks SelectBestVersion, checks maintenance (SharedLogicException
    // UpdateRequired when nothing was chosen, Maintenance for a stand or package in maintenance
    // unless ignoreMaintenance) and connects the chosen endpoint. A failure leaves the earlier
    // selection in place.
    korv::Task<void> Connect() {
        ShutdownTransport();
        boost::json::object document = co_await QueryAnnouncements();
        auto root = std::make_shared<AnnounceRoot>();
        announce::detail::ReadObject(document, *root);
        Selection selection = co_await SelectBestVersion(*root);
        auto package = std::get<0>(selection);
        auto stand = std::get<1>(selection);
        if (!package || !stand) throw korv::SharedLogicException(korv::ErrorType::UpdateRequired);
        if ((!package->currentMaintenance.empty() || !stand->currentMaintenance.empty()) && !ignoreMaintenance) {
            throw korv::SharedLogicException(korv::ErrorType::Maintenance);
        }
        geoCountry_ = root->country;
        LogInfo("Selected SL stand " + stand->name + " package " + package->version.prefix + "-" +
                package->version.value + "-" + std::to_string(package->version.pipeline));
        bool useHttp = std::get<2>(selection).useHttpTransport;
        co_await OpenTransport(useHttp, stand->GetEndpoint(useHttp ? "game-http" : "game").value_or(""));
        // Kept once connected: a connect that fails on the endpoint leaves the earlier selection.
        selectedPackage = package;
        selectedStand = stand;
    }

    // The id of the selected package.
    std::optional<std::string> slPackageId() const {
        return selectedPackage ? std::optional<std::string>(selectedPackage->id) : std::nullopt;
    }
    // GetDataHash of the selected package's properties.
    std::optional<std::string> dataHash() const {
        return selectedPackage ? GetDataHash(selectedPackage->properties) : std::nullopt;
    }

    // The package and stand chosen at the last successful Connect.
    std::shared_ptr<PackageInfo> selectedPackage;
    std::shared_ptr<StandInfo> selectedStand;

protected:
    // Called once per Connect with the parsed document; must not connect by itself. May fail
    // with SharedLogicException (UpdateRequired, Maintenance), which ends Connect unchanged.
    virtual korv::Task<Selection> SelectBestVersion(const AnnounceRoot& root) = 0;
    // The content data hash of the running platform in the package's properties, or none.
    virtual std::optional<std::string> GetDataHash(const TProperties& properties) const = 0;
};

}  // namespace quarnel::zeph
