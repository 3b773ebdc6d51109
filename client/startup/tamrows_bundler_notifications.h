#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/bundles/bundler_provider.h"
#include "client/startup/timed_loading_progress.h"

namespace tamrows::client {

// The game's receiver of the regular provider's events: moves the loading bar through the bundle
// system's initialisation steps, reports loads, downloads and failures to client telemetry, counts
// network failures for the loading screen, and rates the download addresses so the provider tries
// the most reliable first. Keeps the base's two-pass network-error decision. Main thread.
class TamrowsBundlerNotifications : public quarnel::bundler::BundlerNotifications {
public:
    // One download address's record since the last start.
    struct CdnStat {
        // None for the record of addresses not in the list.
        std::optional<std::string> path;
        // The address's position in the list given at the last start.
        std::int32_t index = 0;
        std::int32_t successes = 0;
        std::int32_t failures = 0;

        // (successes + 4) / (successes + 3 failures + 5): 0.8 untried, towards 1 with successes and
        // towards 0 with failures.
        float score() const;
    };

    // The one receiver, made on first use.
    static const std::shared_ptr<TamrowsBundlerNotifications>& Instance();

    // A new start: keeps the progress and makes one fresh record per address, in order; the
    // failure count and the unknown record carry on.
    void Reinitialized(std::shared_ptr<TimedLoadingProgress> progress, const std::vector<std::string>& paths);

    // The step's name as the marker of the start-up progress; the preload step is driven by the
    // bytes still to download.
    void BundleInitializationProgress(quarnel::bundler::BundlerInitializationProgress progress) override;
    void BundleLoadStarted(const std::string& hash, const std::string& fileName) override;
    void BundleDownloadStarted(const std::string& hash, const std::string& fileName) override;
    // Counts network errors; every failure goes to telemetry under its kind's name.
    void BundleDownloadFailed(const std::string& hash, const std::string& fileName,
                              quarnel::bundler::BundleDownloadFailedError error,
                              const std::string& errorMessage) override;
    // Telemetry, and a success for the address.
    void BundleDownloadSucceeded(const std::string& hash, const std::string& fileName, std::int32_t size,
                                 const std::string& path) override;
    // A failure for the address; every fifth failure of a listed address re-rates the list.
    void BundlerSingleEndpointDownloadError(const std::string& hash, const std::string& fileName,
                                            const std::string& path) override;

    // The record of the address (exact match), else the unknown record.
    CdnStat& GetCdnStat(const std::string& path);
    // With a regular provider active and two or more addresses: sorts the records by score (ties
    // by index), gives the provider the addresses in that order and logs the new order.
    void RecalculateCdnScore();

    std::shared_ptr<TimedLoadingProgress> loadingProgress;
    // Bundle downloads that failed with a network error since the process started.
    std::int32_t bundlesNetworkFailures = 0;
    std::vector<CdnStat> downloadStat;
    CdnStat unknownCdnStat;
};

}  // namespace tamrows::client
