#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/bundles/bundle_seams.h"
#include "client/bundles/bundler_asset_list.h"
#include "client/bundles/bundler_provider.h"
#include "shared/framework/core/slot_map.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/core/task.h"

namespace quarnel::bundler {

// A call on an object that has been disposed.
class ObjectDisposedException : public korv::InvalidOperationException {
public:
    using korv::InvalidOperationException::InvalidOperationException;
};

}  // namespace quarnel::bundler

namespace quarnel::bundler::providers {

// The provider start-up installs: bundles come from the package's bundle folder, the device cache
// ("<persistent>/b") or the download addresses, each bundle file once per provider, validated by
// MD5 (or by the CRC for cached files whose entry has one), with at most `connectionLimit`
// downloads at once and a watchdog that aborts stalled ones. Main thread; must be owned by a
// std::shared_ptr (waiting loads keep it alive). Once disposed it finishes nothing into its
// tables: waiting and running downloads end with ObjectDisposedException.
class BundlerProviderRegular : public BundlerProvider, public std::enable_shared_from_this<BundlerProviderRegular> {
public:
    using Entry = BundlerAssetList::Entry;
    using EntryPtr = std::shared_ptr<Entry>;
    using BundlePtr = std::shared_ptr<IBundle>;
    using BundleTask = korv::Task<BundlePtr>;

    // `manifestHash` empty: read from the package's "hash" file at initialisation.
    // `externalPaths`: download base addresses, each ending with "/"; none or empty: no network.
    // `notifications`: none gives a base receiver.
    BundlerProviderRegular(std::string manifestHash, std::optional<std::vector<std::string>> externalPaths,
                           bool recompressDownloadedBundles, std::shared_ptr<BundlerNotifications> notifications = nullptr);
    // Ends the watchdog while it waits (it holds the provider only weakly).
    ~BundlerProviderRegular() override;

    std::string ClassName() const override { return "BundlerProviderRegular"; }
    // Starts InitializeInternal on the first call; every call gives that one task.
    korv::Task<> Initialize() override;
    // Raises korv::InvalidOperationException "Should initialize Bundler before loading assets" at
    // the call before Initialize; waits for the initialisation while it runs. With
    // `synchronousIfPossible` and the bundles loaded, the task is finished when the call returns.
    korv::Task<Asset> LoadAsset(const std::string& guid, bool synchronousIfPossible) override;
    korv::Task<std::shared_ptr<LoadedScene>> LoadScene(const std::string& guid, SceneLoadMode mode) override;
    // Raises korv::InvalidOperationException "Unable to load manifests before initialization
    // completes" until the initialisation has finished; a manifest not found is logged as an error.
    Asset FindManifest(std::string_view name, bool (*isType)(const Asset&), std::string_view typeName) override;
    // Aborts every download, fails the waiting ones, ends the watchdog, disposes the manifests;
    // bundles stay loaded (the facade unloads them all).
    void Dispose() override;
    // Loads and keeps the GUID's bundles without loading the asset; an unknown GUID gives a
    // finished task. Without an asset list: waits for a running initialisation, fails with a
    // failed one's error.
    korv::Task<> Prefetch(const std::string& guid) override;
    // Bytes and tasks of the downloads running and waiting; package and cache reads do not count.
    BundlerLoadingProgressReport GetLoadingProgress() override;
    // -1 before the asset list exists. An empty list means every bundle requested so far; an
    // unknown GUID raises the asset list's error. Sums stop at the largest 32-bit value.
    std::int32_t GetLoadingBytesRemaining(const std::vector<std::string>& guids) override;
    // Unloads the finished bundles whose GUIDs all are requested (bundles without GUIDs always
    // qualify) unless a kept bundle needs them; gives the bytes freed (-1 when none were measured),
    // or 0 when nothing was unloaded.
    std::int32_t UnloadBundles(const std::vector<std::string>& guids) override;
    std::int32_t GetTotalBytes(const std::vector<std::string>& guids) override;
    // Whether the asset list knows the GUID; false without one.
    bool ReferenceExists(const std::string& guid) override;

    // Obtains one bundle file from the package, the cache or the network (null when the provider
    // was disposed meanwhile); called once per bundle through the shared table.
    virtual BundleTask LoadSingleBundleRaw(EntryPtr entry, std::string requester);
    // Reads the hash, the manifest bundle and its asset list, purges the cache, loads the preload
    // bundles and initialises the manifests. Fails with korv::InvalidOperationException when the
    // provider was made before the data folders were installed.
    virtual korv::Task<> InitializeInternal();

    // Replaces the download addresses; a running pass keeps the ones it started with.
    void UpdateExternalPaths(std::optional<std::vector<std::string>> paths) { externalPaths = std::move(paths); }
    // The entry's bundle once it and its dependencies are loaded; one shared task per entry.
    // Raises korv::IndexOutOfRangeException for a dependency index outside the list.
    BundleTask LoadBundleWithDependencies(const EntryPtr& entry, const std::string& requester);
    // Null stays null; after disposal the bundle is unloaded and null given; a scene bundle is
    // remembered for the facade.
    BundlePtr CheckDisposal(BundlePtr bundle);
    // Raises ObjectDisposedException "BundlerProviderRegular is disposed, active loading stopped".
    void ThrowIfDisposed() const;
    // Deletes every regular file directly in the cache folder that no entry of `reachable` nor
    // `mainEntry` names; folders and links are left alone.
    void PurgeCache(const BundlerAssetList& reachable, const Entry& mainEntry);
    // The entry's cache file; `canBeDeleted` when no load of it is recorded.
    std::string GetCacheFileName(const EntryPtr& entry, bool& canBeDeleted) const;
    // Starts the download watchdog (one at a time; it stops when nothing is downloading).
    void WatchdogTimer();

    const std::shared_ptr<BundlerAssetList>& assetList() const { return assetList_; }
    void assetList(std::shared_ptr<BundlerAssetList> list) { assetList_ = std::move(list); }
    const std::string& manifestHash() const { return manifestHash_; }
    void manifestHash(std::string hash) { manifestHash_ = std::move(hash); }
    const std::string& streamingFolder() const { return streamingFolder_; }
    const std::string& cacheFolder() const { return cacheFolder_; }
    bool disposed() const { return disposed_; }
    bool watchdogRunning() const { return watchdogRunning_; }

    // Settings the creator may change after construction and before use.
    std::optional<std::vector<std::string>> externalPaths;
    std::int32_t hardTimeout = 600;
    std::int32_t progressTimeout = 5;
    std::int32_t connectionLimit = 15;
    bool cleanCacheEmbedded = true;
    bool cleanCacheUnreachable = true;
    std::shared_ptr<BundlerNotifications> notifications;

private:
    using QueuedDownload = std::pair<korv::TaskCompletionSource<bool>, EntryPtr>;

    BundlerNotifications& Notify();
    // The asset list, or the reason there is none (the failed initialisation's error).
    const BundlerAssetList& RequireAssetList() const;
    BundleTask LoadSingleBundleCached(const EntryPtr& entry, const std::string& requester);
    korv::Task<Asset> LoadInternal(std::string guid, bool synchronousIfPossible);
    korv::Task<Asset> LoadAfterInitialization(std::string guid);
    korv::Task<> PrefetchAfterInitialization(std::string guid);
    // Every entry the byte counts cover (see GetLoadingBytesRemaining), each once.
    std::vector<EntryPtr> BundleSet(const std::vector<std::string>& guids) const;
    // What one entry still has to download: max(0, size - received) while active, 0 once
    // requested, else its size.
    std::int64_t RemainingBytes(const EntryPtr& entry) const;
    // The download passes of LoadSingleBundleRaw, inside its protected block.
    BundleTask Download(EntryPtr entry, std::string requester, std::string fileName, std::string cachedBundleFile,
                        std::shared_ptr<IBundleDownload>& request);
    // Leaving the protected block: frees the entry's slot and lets one waiting download go on.
    void LeaveDownload(const EntryPtr& entry, std::shared_ptr<IBundleDownload>& request);
    static korv::Task<> Watchdog(std::weak_ptr<BundlerProviderRegular> provider);
    // Destroys the watchdog while it waits.
    void StopWatchdog();

    korv::SlotMap<EntryPtr, BundleTask> loadingTasks_;
    korv::SlotMap<EntryPtr, BundleTask> singularLoadingTasks_;
    korv::SlotMap<EntryPtr, std::shared_ptr<IBundleDownload>> activeWebRequests_;
    korv::SlotMap<EntryPtr, std::uint64_t> previousDownloadedBytes_;
    std::deque<QueuedDownload> requestQueue_;
    std::uint64_t downloadCompletedBytes_ = 0;
    bool recompressDownloadedBundles_;
    std::shared_ptr<BundlerAssetList> assetList_;
    std::vector<Asset> manifests_;
    korv::Task<> initializationTask_;
    std::string streamingFolder_;
    std::string cacheFolder_;
    bool disposed_ = false;
    std::string manifestHash_;
    BundlePtr manifestBundle_;
    bool watchdogRunning_ = false;
    korv::Task<> watchdog_;
    // Whether the package and persistent folders were known at construction.
    bool foldersInstalled_;
};

}  // namespace quarnel::bundler::providers
