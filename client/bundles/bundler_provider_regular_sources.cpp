/*
 * Finds one bundle file by trying the package folder, then the device cache, then the download
 * addresses, and gives an opened bundle or throws. LoadSingleBundleRaw runs the local steps and
 * wraps Download, so LeaveDownload releases the entry's connection slot however the download ends.
 * Slots are the entries of activeWebRequests_, and loads over the limit wait in requestQueue_
 * until LeaveDownload lets one go. The watchdog coroutine samples the same table and aborts
 * requests whose byte count stands still. Since disposal can happen during a wait, the code checks
 * for it again before it touches tables or opens files.
 */
#include <fmt/format.h>

#include <ios>
#include <string>
#include <vector>

#include "client/bundles/bundler_provider_regular.h"
#include "client/bundles/bundler_utils.h"
#include "client/kernel/await.h"
#include "client/kernel/engine_seams.h"
#include "shared/framework/core/logger.h"

// Obtaining one bundle file: the package, the cache, then the download addresses in passes, under
// the connection limit and the stall watchdog.
namespace quarnel::bundler::providers {

namespace {

korv::ILogger& Log() { return korv::Logger::Current(); }

// Why a local file that exists gave no bundle. The loader only answers with no bundle, so with a
// CRC the cause is named as either of the two it checks.
std::string OpenFailure(const std::string& what, const std::string& path, std::uint32_t crc) {
    if (crc == 0) return what + " " + path + " does not open";
    return what + " " + path + " does not open or does not match its CRC " + std::to_string(crc);
}

}  // namespace

BundlerProviderRegular::BundleTask BundlerProviderRegular::LoadSingleBundleRaw(EntryPtr entry, std::string requester) {
    // Holds the provider for the whole coroutine, so members stay valid across every wait below.
    auto self = shared_from_this();
    const std::string hash = entry->hash;
    const std::string fileName = entry->GetFileName();
    Notify().BundleLoadStarted(hash, fileName);
    const std::string loadingFileName = streamingFolder_ + "/" + fileName;
    Log().Log("Loading file name " + loadingFileName);
    const std::string cachedBundleFile = cacheFolder_ + "/" + fileName;
    // The local files that were there but failed, named in the verdict when no source is left:
    // without them it would read as though the file had never been shipped or cached.
    std::vector<std::string> causes;

    if (BundleEngine::Files().FileExists(loadingFileName)) {
        Log().Log("Loading bundle from file " + loadingFileName);
        // This happens before the package file is tried, so if that file then fails to open, the
        // cache step finds nothing and the load goes on to the addresses.
        if (cleanCacheEmbedded && BundleEngine::Files().FileExists(cachedBundleFile)) {
            BundleEngine::Files().DeleteFile(cachedBundleFile);
        }
        ThrowIfDisposed();
        if (BundlePtr bundle = BundleEngine::Loader().OpenFile(loadingFileName, entry->crc)) {
            co_return CheckDisposal(std::move(bundle));
        }
        causes.push_back(OpenFailure("the package file", loadingFileName, entry->crc));
        Log().LogWarning("Package bundle file " + loadingFileName + " is invalid: " + causes.back());
    }

    if (BundleEngine::Files().FileExists(cachedBundleFile)) {
        Log().Log("Loading bundle from cache " + cachedBundleFile);
        bool fileValid = true;
        // A zero CRC leaves the loader nothing to check, so the content is hashed here first. With
        // a CRC the hashing pass is skipped and OpenFile does the validation.
        if (entry->crc == 0) {
            fileValid = co_await BundlerUtils::CompareStreamHashAsync(BundleEngine::Files().OpenRead(cachedBundleFile), hash);
        }
        if (fileValid) {
            ThrowIfDisposed();
            if (BundlePtr bundle = BundleEngine::Loader().OpenFile(cachedBundleFile, entry->crc)) {
                co_return CheckDisposal(std::move(bundle));
            }
            causes.push_back(OpenFailure("the cached file", cachedBundleFile, entry->crc));
        } else {
            causes.push_back("the cached file " + cachedBundleFile + " does not match its hash " + hash);
        }
        Log().LogWarning("Cached bundle file " + fileName + " is invalid, deleting");
        BundleEngine::Files().DeleteFile(cachedBundleFile);
    }

    if (!externalPaths || externalPaths->empty()) {
        std::string message = "There is no local bundle file " + fileName + " and no network source";
        // Two causes A and B give "... no network source (A; B)"; with none, no brackets are
        // added.
        for (std::size_t i = 0; i < causes.size(); ++i) message += (i == 0 ? " (" : "; ") + causes[i];
        if (!causes.empty()) message += ")";
        Notify().BundleDownloadFailed(hash, fileName, BundleDownloadFailedError::NoBundleSource, message);
        throw IOException(message);
    }

    Notify().BundleDownloadStarted(hash, fileName);
    std::shared_ptr<IBundleDownload> request;
    std::exception_ptr failure;
    BundlePtr bundle;
    // The exception is only stored here, so that LeaveDownload runs once on both paths before it
    // is rethrown. The request lives in this frame and Download fills it by reference, which
    // leaves it reachable after a failure.
    try {
        bundle = co_await Download(entry, requester, fileName, cachedBundleFile, request);
    } catch (...) {
        failure = std::current_exception();
    }
    LeaveDownload(entry, request);
    if (failure) std::rethrow_exception(failure);
    co_return bundle;
}

// Tries every address in one pass and, when all fail, asks the notifications whether to start
// another. There is no pass limit here: the loop ends by success, by disposal or by the
// notifications raising an error.
BundlerProviderRegular::BundleTask BundlerProviderRegular::Download(EntryPtr entry, std::string requester,
                                                                    std::string fileName, std::string cachedBundleFile,
                                                                    std::shared_ptr<IBundleDownload>& request) {
    const std::string& hash = entry->hash;
    const std::string downloadTarget =
        recompressDownloadedBundles_ ? tamrows::client::Engine::Folders().cacheFolder() + "/" + fileName
                                     : cachedBundleFile;
    std::string currentPath;
    std::int32_t tryCount = 0;
    while (true) {
        // The copy keeps the loop's iterators valid when UpdateExternalPaths replaces the member
        // during a wait; the next pass reads the new addresses.
        const std::vector<std::string> paths = externalPaths.value_or(std::vector<std::string>());
        bool succeeded = false;
        for (const std::string& path : paths) {
            // The failed request of the previous address or pass still holds this entry's slot.
            // Giving it up before the count below keeps the load from queueing behind itself: with
            // limit 15 and 15 active, 14 remain and it goes straight on.
            if (request) {
                activeWebRequests_.erase(entry);
                request.reset();
            }
            currentPath = path;
            request = BundleEngine::Downloader().Get(path + fileName, downloadTarget, hardTimeout);
            Log().Log("Loading bundle from web " + fileName + " (" + std::to_string(entry->size / 1000) + " kb) from " +
                      requester);
            if (!watchdogRunning_) WatchdogTimer();
            // Waiters go on in the order they queued. The count is not tested again after the
            // wait, because LeaveDownload tests it before completing the slot.
            if (static_cast<std::int64_t>(activeWebRequests_.size()) >= connectionLimit) {
                korv::TaskCompletionSource<bool> slot;
                requestQueue_.emplace_back(slot, entry);
                co_await slot.GetTask();
            }
            ThrowIfDisposed();
            // Recorded before sending, so the request counts towards the limit and is visible to
            // the watchdog from its start.
            activeWebRequests_.insert_or_assign(entry, request);
            co_await request->Send();
            // Dispose aborted it: no further address is tried for a provider nobody uses.
            ThrowIfDisposed();
            if (request->succeeded()) {
                succeeded = true;
                break;
            }
            Notify().BundlerSingleEndpointDownloadError(hash, fileName, path);
        }
        if (succeeded) break;

        const auto active = static_cast<std::int64_t>(activeWebRequests_.size());
        // Only a failure at full load lowers the limit, and this load's own failed request is
        // still in the count. With limit 15 and 15 active it becomes 14; the test for 3 means it
        // never drops below 2 here.
        if (active >= connectionLimit && connectionLimit >= 3) {
            Log().Log(fmt::format("Decrease request limit on fail {0} (active: {1}; limit: {2})", entry->alias, active,
                                  connectionLimit));
            --connectionLimit;
        }
        const std::string errorText = request ? request->error() : std::string();
        std::exception_ptr refused;
        korv::Task<> decision;
        // A refusal can come from the call itself or from the task it returns, and both end up in
        // the same variable. A task that finishes normally means another pass. The first failed
        // pass reports a tryCount of 0.
        try {
            decision = Notify().BundlerNetworkError(*entry, errorText, tryCount);
        } catch (...) {
            refused = std::current_exception();
        }
        ++tryCount;
        if (!refused) {
            try {
                co_await decision;
            } catch (...) {
                refused = std::current_exception();
            }
        }
        // Disposal takes precedence over a refusal: the load then ends with the disposal error and
        // no download failure is reported.
        ThrowIfDisposed();
        if (refused) {
            Notify().BundleDownloadFailed(hash, fileName, BundleDownloadFailedError::NetworkError, errorText);
            std::rethrow_exception(refused);
        }
    }

    // The byte count must be added to the completed total before the request is dropped, since it
    // is read from the request.
    downloadCompletedBytes_ += request->downloadedBytes();
    activeWebRequests_.erase(entry);
    request.reset();

    BundlePtr bundle;
    // A fresh download is hashed even when the entry has a CRC, unlike a cached file.
    const bool hashMatches = co_await BundlerUtils::CompareStreamHashAsync(BundleEngine::Files().OpenRead(downloadTarget), hash);
    if (hashMatches) {
        ThrowIfDisposed();
        if (recompressDownloadedBundles_) {
            // Recompressing is limited to entries with a CRC, because later cache reads check
            // those by CRC. Without one, the cache read compares the file's hash, so the
            // downloaded bytes must be moved unchanged.
            if (entry->crc != 0) {
                co_await BundleEngine::Loader().RecompressBundleAsync(downloadTarget, cachedBundleFile, entry->crc);
                BundleEngine::Files().DeleteFile(downloadTarget);
            } else {
                BundleEngine::Files().DeleteFile(cachedBundleFile);
                BundleEngine::Files().MoveFile(downloadTarget, cachedBundleFile);
            }
            ThrowIfDisposed();
        }
        if (entry->loadFromMemory) {
            bundle = BundleEngine::Loader().OpenBytes(BundleEngine::Files().ReadAllBytes(cachedBundleFile), entry->crc);
        } else {
            bundle = BundleEngine::Loader().OpenFile(cachedBundleFile, entry->crc);
        }
        // A file that does not open ends like a hash mismatch, with a validation failure and no
        // further pass.
        if (bundle) {
            Notify().BundleDownloadSucceeded(hash, fileName, entry->size, currentPath);
            co_return CheckDisposal(std::move(bundle));
        }
    }
    const std::string message = "Downloaded bundle file " + fileName + " is invalid";
    Notify().BundleDownloadFailed(hash, fileName, BundleDownloadFailedError::ValidationFailed, message);
    throw IOException(message);
}

// The erase does nothing when Download has already removed the entry. At most one waiter is
// released per call, and none while a lowered limit is still reached: with limit 14, 15 active
// become 14 and the queue stays put.
void BundlerProviderRegular::LeaveDownload(const EntryPtr& entry, std::shared_ptr<IBundleDownload>& request) {
    activeWebRequests_.erase(entry);
    if (!requestQueue_.empty() && static_cast<std::int64_t>(activeWebRequests_.size()) < connectionLimit) {
        QueuedDownload next = std::move(requestQueue_.front());
        // Removed before its result is set, so a waiter that runs on at once finds the queue
        // already without itself.
        requestQueue_.pop_front();
        next.first.SetResult(true);
    }
    request.reset();
}

void BundlerProviderRegular::WatchdogTimer() { watchdog_ = Watchdog(weak_from_this()); }

void BundlerProviderRegular::StopWatchdog() {
    // Its wait on the frame schedule would otherwise outlive the provider (and a run's schedule).
    if (watchdog_.IsValid() && watchdog_.DestroyIfSuspended()) watchdogRunning_ = false;
    watchdog_ = {};
}

// A request is stale when two samples one period apart show the same byte count. With
// progressTimeout 5, a download that stops at 1000 bytes is recorded at one tick and aborted at
// the next, so a stall lasts between one and two periods.
korv::Task<> BundlerProviderRegular::Watchdog(std::weak_ptr<BundlerProviderRegular> provider) {
    float period = 0;
    if (auto self = provider.lock()) {
        self->previousDownloadedBytes_.clear();
        self->watchdogRunning_ = true;
        period = static_cast<float>(self->progressTimeout);
    }
    while (true) {
        co_await tamrows::client::Await::GetAwaiter(period);
        // Only a weak hold across the wait: a replaced provider is not kept alive by its watchdog.
        auto self = provider.lock();
        if (!self) co_return;
        // Clearing the flag lets the next download start a new watchdog.
        if (self->disposed_ || self->activeWebRequests_.empty()) {
            self->watchdogRunning_ = false;
            co_return;
        }
        std::vector<std::pair<EntryPtr, std::shared_ptr<IBundleDownload>>> stale;
        for (const auto& [entry, bytes] : self->previousDownloadedBytes_) {
            auto active = self->activeWebRequests_.find(entry);
            // Finished requests are skipped: a failed one stays in the table while its load waits
            // for the notifications' decision.
            if (active != self->activeWebRequests_.end() && !active->second->done() &&
                active->second->downloadedBytes() == bytes) {
                stale.emplace_back(entry, active->second);
            }
        }
        // Aborting may run the aborted load on at once; the tables are not walked meanwhile.
        for (const auto& [entry, request] : stale) {
            Log().LogWarning("Aborting request " + entry->ToString() + " because it looks like it is stale");
            request->Abort();
        }
        // Rebuilt from nothing each round, so entries no longer downloading drop out of the
        // comparison.
        self->previousDownloadedBytes_.clear();
        for (const auto& [entry, request] : self->activeWebRequests_) {
            if (!request->done()) self->previousDownloadedBytes_.insert_or_assign(entry, request->downloadedBytes());
        }
        // Read again each round, so a changed setting applies from the next wait.
        period = static_cast<float>(self->progressTimeout);
    }
}

}  // namespace quarnel::bundler::providers
