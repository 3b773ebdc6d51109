#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/network/local/transport_base.h"
#include "client/network/transport/client_network_transport.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client {

// The "properties" object of a package in the announcement document: the data hash (the set of
// asset bundles) of the package for each bundle platform.
struct TamrowsPackageProperties {
    std::string dataIos;
    std::string dataAndroid;
    std::string dataWsa;
    std::string dataStandalone;
};
BOOST_DESCRIBE_STRUCT(TamrowsPackageProperties, (), (dataIos, dataAndroid, dataWsa, dataStandalone))

// The "metadata" object of a stand in the announcement document.
struct TamrowsStandMetadata {
    // Builds that must update: entries "<build number>_<build kind>", separated by "," or ";".
    std::string forceUpdateClients;
    // An asset-bundle address tried first for players in Russia (read by start-up).
    std::string ruCdnOverride;
    // "all": every client uses the batched HTTP protocol; "ru": clients located in Russia; anything
    // else keeps the WebSocket protocol.
    std::string enableHttp;
};
BOOST_DESCRIBE_STRUCT(TamrowsStandMetadata, (), (forceUpdateClients, ruCdnOverride, enableHttp))

// The game's transport to the backend: the announcement-based client transport with the game's
// records, its stand and package choice, forced updates and data hashes. It is also an
// ITransportBase, so the connection takes it and the in-process pair alike. Used by one flow at a
// time (one Connect, at most one pending Receive); its completions arrive on the network context's
// dispatcher.
class TamrowsNetworkTransport : public quarnel::zeph::ClientNetworkTransport<TamrowsPackageProperties, TamrowsStandMetadata>,
                                public quarnel::zeph::ITransportBase {
public:
    using Base = quarnel::zeph::ClientNetworkTransport<TamrowsPackageProperties, TamrowsStandMetadata>;

    // announceUrl: the announcement addresses in order; stand: the stand to use (empty: any);
    // version: the build's version text; allowHidden: hidden packages may be chosen, and announced
    // maintenance does not stop the connection. A null context means MainThreadNetworkContext().
    TamrowsNetworkTransport(std::vector<std::string> announceUrl, std::string stand, std::string version,
                            bool allowHidden, std::shared_ptr<quarnel::zeph::NetworkContext> context = nullptr);

    // Packages marked hidden may be selected.
    bool allowHidden = false;
    // The client's package version to look for.
    std::string version;
    // The stand to use; empty means any stand.
    std::string stand;

    // The process-wide network context whose results are handed to the main thread
    // (FrameSchedule::ExecuteInMainThread). Any thread.
    static std::shared_ptr<quarnel::zeph::NetworkContext> MainThreadNetworkContext();

    // The transport operations of the base (see ClientNetworkTransport).
    korv::Task<void> Connect() override { return Base::Connect(); }
    korv::Task<void> Send(std::shared_ptr<korv::SharedMessage> message) override { return Base::Send(std::move(message)); }
    korv::Task<std::shared_ptr<korv::SharedMessage>> Receive(korv::CancellationToken cancellation) override {
        return Base::Receive(cancellation);
    }
    korv::Task<void> Close() override { return Base::Close(); }
    bool connected() const override { return Base::connected(); }
    std::optional<std::string> dataHash() const override { return Base::dataHash(); }
    std::optional<std::string> slPackageId() const override { return Base::slPackageId(); }
    // The country of the last announcement (none before the first Connect).
    std::optional<std::string> geoCountry() const override { return Base::geoCountry(); }
    std::optional<std::string> statisticsUrl() const override { return Base::statisticsUrl(); }
    std::optional<std::string> statisticsUrlAuthToken() const override { return Base::statisticsUrlAuthToken(); }

    // Chooses the stand and package (an already completed task): among the stands named by
    // `stand`, the visible packages of the requested version's major and minor number, the greatest
    // version first and then the highest pipeline (see the notes in the source). With a choice:
    // SharedLogicException UpdateRequired when the stand's forceUpdateClients names this build,
    // else the choice with the HTTP flag. Without one: SharedLogicException Maintenance when a walked
    // stand is "Unhealthy", else an empty selection.
    korv::Task<Selection> SelectBestVersion(const AnnounceRoot& announcement) override;
    // The data hash for the build's bundle platform.
    std::optional<std::string> GetDataHash(const TamrowsPackageProperties& properties) const override;
    // The data hash for the platform: Android dataAndroid, iOS dataIos, Wsa dataWsa, else dataStandalone.
    static std::string DataHashFor(const TamrowsPackageProperties& properties, korv::BundlesPlatform platform);

    // True when this build (BuildVersion's build number and kind) is named by clientsToUpdate.
    static bool IsForceUpdateRequired(const std::string& clientsToUpdate);
    // True when an entry of clientsToUpdate (split at "," and ";", trimmed) is exactly
    // "<build>_<kind name>", the kind's name compared ignoring case. Blank text: false.
    static bool IsForceUpdateRequired(const std::string& clientsToUpdate, std::int32_t build, korv::BuildKind kind);
};

}  // namespace tamrows::client
