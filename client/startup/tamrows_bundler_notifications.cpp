/*
 * Turns bundle system events into loading-bar markers, telemetry and a ranking of download
 * addresses. Reinitialized supplies the progress object and the address records that later events
 * work on. Download events look up their record by path through GetCdnStat and raise its successes
 * or failures, and repeated failures lead to RecalculateCdnScore, which sorts the shared
 * downloadStat and hands the new order to the active provider. Every override also passes its
 * event on to the base class.
 */
#include "client/startup/tamrows_bundler_notifications.h"

#include <algorithm>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_provider_regular.h"
#include "client/kernel/client_telemetry.h"
#include "client/startup/bundler_loading_progress.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

using quarnel::bundler::BundleDownloadFailedError;
using quarnel::bundler::BundlerInitializationProgress;

const char* StepName(BundlerInitializationProgress progress) {
    switch (progress) {
        case BundlerInitializationProgress::LoadEmbeddedHash: return "LoadEmbeddedHash";
        case BundlerInitializationProgress::LoadManifest: return "LoadManifest";
        case BundlerInitializationProgress::LoadPreload: return "LoadPreload";
        case BundlerInitializationProgress::LoadConfigs: return "LoadConfigs";
        case BundlerInitializationProgress::Completed: return "Completed";
    }
    // Reached only by a value outside the listed steps, so SetMarker still gets a usable name.
    return "Unknown";
}

const char* ErrorName(BundleDownloadFailedError error) {
    switch (error) {
        case BundleDownloadFailedError::NetworkError: return "NetworkError";
        case BundleDownloadFailedError::ValidationFailed: return "ValidationFailed";
        case BundleDownloadFailedError::NoBundleSource: return "NoBundleSource";
    }
    return "Unknown";
}

}  // namespace

float TamrowsBundlerNotifications::CdnStat::score() const {
    // Widened to 64 bits so that tripling the failures cannot overflow. Five failures without a
    // success give 4 / 20 = 0.2; ten successes with five failures give 14 / 30, about 0.47.
    const std::int64_t s = successes;
    return static_cast<float>(s + 4) / static_cast<float>(s + 3 * static_cast<std::int64_t>(failures) + 5);
}

const std::shared_ptr<TamrowsBundlerNotifications>& TamrowsBundlerNotifications::Instance() {
    static const std::shared_ptr<TamrowsBundlerNotifications> instance = std::make_shared<TamrowsBundlerNotifications>();
    return instance;
}

void TamrowsBundlerNotifications::Reinitialized(std::shared_ptr<TimedLoadingProgress> progress,
                                                const std::vector<std::string>& paths) {
    loadingProgress = std::move(progress);
    // Old records must go first, otherwise addresses of an earlier start would stay in the
    // ranking.
    downloadStat.clear();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        downloadStat.push_back(CdnStat{paths[i], static_cast<std::int32_t>(i), 0, 0});
    }
}

void TamrowsBundlerNotifications::BundleInitializationProgress(BundlerInitializationProgress progress) {
    // Null until Reinitialized has supplied a progress; the base class still hears of the step
    // then.
    if (loadingProgress) {
        std::shared_ptr<ILoadingProgressSource> driver;
        if (progress == BundlerInitializationProgress::LoadPreload) {
            driver = std::make_shared<Initialization::BundlerLoadingProgress>();
        }
        // The driver is null for every step except LoadPreload.
        loadingProgress->SetMarker(StepName(progress), std::move(driver));
    }
    BundlerNotifications::BundleInitializationProgress(progress);
}

void TamrowsBundlerNotifications::BundleLoadStarted(const std::string& hash, const std::string& fileName) {
    BundlerNotifications::BundleLoadStarted(hash, fileName);
    ClientTelemetry::OnBundleLoadStarted(hash, fileName);
}

void TamrowsBundlerNotifications::BundleDownloadStarted(const std::string& hash, const std::string& fileName) {
    BundlerNotifications::BundleDownloadStarted(hash, fileName);
    ClientTelemetry::OnBundleDlStarted(hash, fileName);
}

void TamrowsBundlerNotifications::BundleDownloadFailed(const std::string& hash, const std::string& fileName,
                                                       BundleDownloadFailedError error,
                                                       const std::string& errorMessage) {
    // Validation failures and missing sources are reported below but not counted here.
    if (error == BundleDownloadFailedError::NetworkError) ++bundlesNetworkFailures;
    ClientTelemetry::SendBundleFailEvent(hash, fileName, ErrorName(error), errorMessage);
    BundlerNotifications::BundleDownloadFailed(hash, fileName, error, errorMessage);
}

void TamrowsBundlerNotifications::BundleDownloadSucceeded(const std::string& hash, const std::string& fileName,
                                                          std::int32_t size, const std::string& path) {
    BundlerNotifications::BundleDownloadSucceeded(hash, fileName, size, path);
    ClientTelemetry::SendBundleSuccessEvent(hash, fileName, size);
    // A success does not re-rate the list; it only weighs in at the next re-rating that failures
    // set off.
    ++GetCdnStat(path).successes;
}

void TamrowsBundlerNotifications::BundlerSingleEndpointDownloadError(const std::string& hash,
                                                                     const std::string& fileName,
                                                                     const std::string& path) {
    BundlerNotifications::BundlerSingleEndpointDownloadError(hash, fileName, path);
    CdnStat& stat = GetCdnStat(path);
    ++stat.failures;
    // The unknown record has no path, so its failures never cause a re-rating. The sort moves
    // records within downloadStat, so stat may refer to another address afterwards and must not be
    // used after this call.
    if (stat.path && stat.failures % 5 == 0) RecalculateCdnScore();
}

TamrowsBundlerNotifications::CdnStat& TamrowsBundlerNotifications::GetCdnStat(const std::string& path) {
    for (CdnStat& stat : downloadStat) {
        // An empty optional never equals a string. If an address is listed twice, the first record
        // takes all its counts.
        if (stat.path == path) return stat;
    }
    return unknownCdnStat;
}

void TamrowsBundlerNotifications::RecalculateCdnScore() {
    // Gives null when the active provider is of another type, and the order is then left alone.
    auto provider = std::dynamic_pointer_cast<quarnel::bundler::providers::BundlerProviderRegular>(
        quarnel::bundler::Bundler::activeProvider());
    if (!provider || downloadStat.size() < 2) return;
    std::stable_sort(downloadStat.begin(), downloadStat.end(), [](const CdnStat& a, const CdnStat& b) {
        const float left = a.score();
        const float right = b.score();
        // The index keeps the original position through earlier sorts, so equal scores fall back
        // to the order given at the start. With A at 0.2 after five failures and B and C untried
        // at 0.8, the order becomes B, C, A.
        return left != right ? left > right : a.index < b.index;
    });
    std::vector<std::string> paths;
    std::string joined;
    for (const CdnStat& stat : downloadStat) {
        // Tested before the push, so the first address gets no separator.
        if (!paths.empty()) joined += ", ";
        paths.push_back(stat.path.value_or(""));
        joined += paths.back();
    }
    provider->externalPaths = std::move(paths);
    korv::Logger::Current().Log("Recalculated CDN rating: " + joined);
}

}  // namespace tamrows::client
