/*
 * Supplies neutral answers for the optional provider operations and for the notification events,
 * so a subclass overrides only what it needs. BundlerProviderFallback, for one, uses the base
 * versions of Prefetch, the byte counts and UnloadBundles. BundlerNetworkError is the one default
 * that makes a decision.
 */
#include "client/bundles/bundler_provider.h"

#include <ios>

namespace quarnel::bundler {

korv::Task<> BundlerProvider::Prefetch(const std::string&) { return korv::Task<>::Completed(); }

BundlerLoadingProgressReport BundlerProvider::GetLoadingProgress() { return {}; }

// Zero reads as "nothing left to load", unlike the -1 that BundlerProviderRegular gives while it
// has no asset list.
std::int32_t BundlerProvider::GetLoadingBytesRemaining(const std::vector<std::string>&) { return 0; }

std::int32_t BundlerProvider::UnloadBundles(const std::vector<std::string>&) { return 0; }

std::int32_t BundlerProvider::GetTotalBytes(const std::vector<std::string>&) { return 0; }

void BundlerNotifications::BundleLoadStarted(const std::string&, const std::string&) {}

void BundlerNotifications::BundleDownloadStarted(const std::string&, const std::string&) {}

void BundlerNotifications::BundleDownloadFailed(const std::string&, const std::string&, BundleDownloadFailedError,
                                                const std::string&) {}

void BundlerNotifications::BundleDownloadSucceeded(const std::string&, const std::string&, std::int32_t,
                                                   const std::string&) {}

void BundlerNotifications::BundleInitializationProgress(BundlerInitializationProgress) {}

korv::Task<> BundlerNotifications::BundlerNetworkError(const providers::BundlerAssetList::Entry& entry,
                                                       const std::string& message, std::int32_t repeatCount) {
    // Only a count of exactly 0 gets the finished task. From 1 on the exception leaves the call
    // itself, not a faulted task, because this is no coroutine.
    if (repeatCount == 0) return korv::Task<>::Completed();
    throw IOException("Downloading bundle file " + entry.ToString() + " failed: " + message);
}

void BundlerNotifications::BundlerSingleEndpointDownloadError(const std::string&, const std::string&,
                                                              const std::string&) {}

}  // namespace quarnel::bundler
