/*
 * Loads bundles asynchronously and shares the work between requests through two tables:
 * `singularLoadingTasks_` holds the load of a bundle alone, `loadingTasks_` the load together with
 * its dependencies. Initialize runs once and reads the hash, the asset list, the preload bundles
 * and the manifests, in that order. LoadAsset and LoadScene wait for it to finish, while
 * FindManifest refuses to run before then. The byte counts come from the active requests, the
 * queue and the tables. UnloadBundles takes entries out of both tables, and Dispose stops the
 * downloads and fails the queued ones.
 */
#include "client/bundles/bundler_provider_regular.h"

#include <algorithm>
#include <cctype>
#include <ios>
#include <limits>
#include <unordered_set>

#include "client/bundles/asset_manifest.h"
#include "client/bundles/bundler_utils.h"
#include "client/bundles/detail/task_join.h"
#include "client/kernel/engine_seams.h"
#include "shared/framework/core/logger.h"

namespace quarnel::bundler::providers {

namespace {

constexpr char kNotInitialized[] = "Should initialize Bundler before loading assets";

std::string Join(const std::vector<std::string>& texts, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) joined += separator;
        joined += texts[i];
    }
    return joined;
}

bool IsNullOrWhiteSpace(std::string_view text) {
    // Empty text counts as blank, since all_of holds for an empty range. The cast is needed
    // because isspace is undefined for negative char values.
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// The 32-bit answer of a byte sum: the runtime's int would wrap, which reads as "nothing left".
std::int32_t Saturate(std::int64_t value) {
    // For example, 3,000,000,000 gives 2,147,483,647, where a plain wrap would give
    // -1,294,967,296.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Drops the bundle but not the error: co_await raises a failed load's exception, which ends up in
// the returned task.
korv::Task<> Ignore(korv::Task<std::shared_ptr<IBundle>> task) { co_await task; }

}  // namespace

// Unlike in BundlerProviderFallback, the folders carry no trailing slash, so users of these paths
// add "/" themselves. `foldersInstalled_` tests the raw folders, because the joined paths are
// never empty. A null listener is replaced by the base one, whose events do nothing.
BundlerProviderRegular::BundlerProviderRegular(std::string manifestHash,
                                               std::optional<std::vector<std::string>> externalPaths,
                                               bool recompressDownloadedBundles,
                                               std::shared_ptr<BundlerNotifications> notifications)
    : externalPaths(std::move(externalPaths)),
      notifications(notifications ? std::move(notifications) : std::make_shared<BundlerNotifications>()),
      recompressDownloadedBundles_(recompressDownloadedBundles),
      streamingFolder_(tamrows::client::Engine::Folders().packagePath() + "/b"),
      cacheFolder_(tamrows::client::Engine::Folders().dataFolder() + "/b"),
      manifestHash_(std::move(manifestHash)),
      foldersInstalled_(!tamrows::client::Engine::Folders().packagePath().empty() &&
                        !tamrows::client::Engine::Folders().dataFolder().empty()) {}

// Puts the default listener back if the field has been set to null since construction, so callers
// need no null check.
BundlerNotifications& BundlerProviderRegular::Notify() {
    if (!notifications) notifications = std::make_shared<BundlerNotifications>();
    return *notifications;
}

korv::Task<> BundlerProviderRegular::Initialize() {
    // The task is kept whatever its outcome: every later call gets the same one, and a failed
    // initialisation is not run again.
    if (!initializationTask_.IsValid()) initializationTask_ = InitializeInternal();
    return initializationTask_;
}

korv::Task<> BundlerProviderRegular::InitializeInternal() {
    // Keeps the provider alive while the coroutine is suspended, since its frame otherwise holds
    // only a raw `this`. The provider must therefore be owned by a shared_ptr; shared_from_this
    // throws otherwise.
    auto self = shared_from_this();
    // Without data folders the cache folder would be "/b" at the file system's root, which the
    // purge would empty.
    if (!foldersInstalled_) {
        throw korv::InvalidOperationException(
            "BundlerProviderRegular needs the data folders: install them with Engine::SetFolders first");
    }
    korv::Logger::Current().Log("BundlerProviderRegular initialized with paths:\nStreaming: " + streamingFolder_ +
                                "\nCache: " + cacheFolder_ + "\nExternal: " + Join(externalPaths.value_or(
                                                                                       std::vector<std::string>()),
                                                                                   ";") +
                                "\nhash: " + manifestHash_);
    manifests_.clear();
    IFileOperations& files = BundleEngine::Files();
    if (!files.DirectoryExists(cacheFolder_)) files.CreateDirectories(cacheFolder_);
    Notify().BundleInitializationProgress(BundlerInitializationProgress::LoadEmbeddedHash);
    // A hash given to the constructor wins; the package's hash file is read only when that one is
    // blank.
    if (IsNullOrWhiteSpace(manifestHash_)) {
        const std::string hashFile = streamingFolder_ + "/hash";
        if (!files.FileExists(hashFile)) throw IOException("Unable to load bundler manifest hash");
        manifestHash_ = files.ReadAllText(hashFile);
    }
    const EntryPtr manifestEntry = BundlerAssetList::GetManifestEntry(manifestHash_);
    (void)manifestEntry->GetFileName();
    Notify().BundleInitializationProgress(BundlerInitializationProgress::LoadManifest);
    // Does not go through LoadSingleBundleCached, which is what enters loads in
    // `singularLoadingTasks_`. No asset list exists yet at this point.
    manifestBundle_ = co_await LoadSingleBundleRaw(manifestEntry, "init");

    std::shared_ptr<BundlerAssetList> list;
    if (manifestBundle_) {
        for (const std::string& name : manifestBundle_->AssetNames()) {
            list = manifestBundle_->LoadAsset(name).As<BundlerAssetList>();
            if (list) break;
        }
    }
    // A null manifest bundle ends here too, with the same error as a bundle that contains no asset
    // list.
    if (!list) throw IOException("Unable to load bundler asset list");
    // From here on RequireAssetList succeeds although initialisation is still running. The
    // preloads and manifest loads below depend on that.
    assetList_ = list;
    korv::Logger::Current().Log("Bundler: Using asset list");
    if (cleanCacheUnreachable) PurgeCache(*list, *manifestEntry);
    const std::vector<EntryPtr> preload = list->Initialize();
    Notify().BundleInitializationProgress(BundlerInitializationProgress::LoadPreload);

    std::vector<BundleTask> preloads;
    for (const EntryPtr& entry : preload) preloads.push_back(LoadBundleWithDependencies(entry, "init"));
    // The manifests are requested after this wait, so those stored in preloaded bundles find their
    // loads already in the tables.
    co_await detail::WhenAll(std::move(preloads));

    korv::Logger::Current().Log("Loading manifest list");
    Notify().BundleInitializationProgress(BundlerInitializationProgress::LoadConfigs);
    std::vector<korv::Task<Asset>> loads;
    // LoadInternal is called directly because LoadAsset would wait for the initialisation task,
    // which is this very coroutine, and neither would ever finish.
    for (const std::string& guid : list->manifestGuids) loads.push_back(LoadInternal(guid, false));
    // The vector is passed without a move, since the results are read from it below.
    co_await detail::WhenAll(loads);
    std::vector<Asset> loaded;
    for (const auto& load : loads) {
        const Asset& asset = load.GetResult();
        if (auto manifest = asset.As<IAssetManifest>()) {
            korv::Logger::Current().Log("Begin loading manifest " + (asset.data ? asset.data->assetName : std::string()));
            manifest->Initialize();
        }
        loaded.push_back(asset);
    }
    // Published only after all manifests are initialised, so an exception in one of them leaves
    // `manifests_` empty, not partly filled.
    manifests_.insert(manifests_.end(), loaded.begin(), loaded.end());
    Notify().BundleInitializationProgress(BundlerInitializationProgress::Completed);
    korv::Logger::Current().Log("Manifest loading completed");
}

// The list is enough, even while initialisation is still running. Without one, a failed
// initialisation raises its own error again, so the caller sees the cause and not just the general
// "not initialized" message.
const BundlerAssetList& BundlerProviderRegular::RequireAssetList() const {
    if (assetList_) return *assetList_;
    if (initializationTask_.IsValid() && initializationTask_.IsFaulted()) {
        std::rethrow_exception(initializationTask_.Exception());
    }
    throw korv::InvalidOperationException(kNotInitialized);
}

BundlerProviderRegular::BundleTask BundlerProviderRegular::LoadSingleBundleCached(const EntryPtr& entry,
                                                                                  const std::string& requester) {
    auto found = singularLoadingTasks_.find(entry);
    // A task is handed out in whatever state it is, so simultaneous requests share one load and a
    // failed load is returned again as failed. UnloadBundles can clear such an entry.
    if (found != singularLoadingTasks_.end()) return found->second;
    BundleTask task = LoadSingleBundleRaw(entry, requester);
    singularLoadingTasks_.insert_or_assign(entry, task);
    return task;
}

BundlerProviderRegular::BundleTask BundlerProviderRegular::LoadBundleWithDependencies(const EntryPtr& entry,
                                                                                      const std::string& requester) {
    auto found = loadingTasks_.find(entry);
    if (found != loadingTasks_.end()) return found->second;
    const BundlerAssetList& list = RequireAssetList();
    std::vector<BundleTask> running;
    for (std::int32_t index : entry->dependencies) {
        BundleTask dependency = LoadSingleBundleCached(list.GetByDependencyIndex(index), requester);
        // Only loads still under way need waiting for. With three dependencies, two of them
        // finished, `running` gets one here and the bundle's own task below, two in all.
        if (!dependency.IsCompleted()) running.push_back(dependency);
    }
    BundleTask own = LoadSingleBundleCached(entry, requester);
    // Returning the bundle's own task, without a wrapper, means a loaded bundle yields a completed
    // task. LoadInternal needs that for its synchronous path.
    if (running.empty()) {
        loadingTasks_.insert_or_assign(entry, own);
        return own;
    }
    running.push_back(own);
    // The tasks are passed as parameters because those are copied into the coroutine's frame.
    // Captures would live in the temporary lambda, which is destroyed at the end of this statement
    // while the coroutine may still be suspended.
    BundleTask combined = [](std::vector<BundleTask> all, BundleTask own) -> BundleTask {
        co_await detail::WhenAll(std::move(all));
        co_return own.GetResult();
    }(std::move(running), own);
    loadingTasks_.insert_or_assign(entry, combined);
    return combined;
}

korv::Task<Asset> BundlerProviderRegular::LoadAsset(const std::string& guid, bool synchronousIfPossible) {
    // Raised at the call, not through the task. A failed initialisation counts as completed and
    // goes on to LoadInternal, where RequireAssetList reports the error if there is no list.
    if (!initializationTask_.IsValid()) throw korv::InvalidOperationException(kNotInitialized);
    if (initializationTask_.IsCompleted()) return LoadInternal(guid, synchronousIfPossible);
    return LoadAfterInitialization(guid);
}

// The GUID is taken by value because the caller's string may be gone when the coroutine resumes.
// The synchronous option is dropped, as a wait is needed in any case.
korv::Task<Asset> BundlerProviderRegular::LoadAfterInitialization(std::string guid) {
    auto self = shared_from_this();
    co_await initializationTask_;
    co_return co_await LoadInternal(guid, false);
}

korv::Task<Asset> BundlerProviderRegular::LoadInternal(std::string guid, bool synchronousIfPossible) {
    auto self = shared_from_this();
    const EntryPtr entry = RequireAssetList().GetFromGuid(guid);
    BundleTask task = LoadBundleWithDependencies(entry, guid);
    BundlePtr bundle;
    if (task.IsCompleted()) {
        bundle = task.GetResult();
    } else {
        // Once the bundle has to be waited for, the caller cannot get the asset within the same
        // call, so the asset is loaded asynchronously as well.
        synchronousIfPossible = false;
        bundle = co_await task;
    }
    if (!bundle) throw IOException("Unable to load bundle with guid " + guid);
    // The bundle names the asset by the GUID's listed text, whatever form the caller gave.
    const std::string name = RequireAssetList().StoredGuid(guid);
    if (synchronousIfPossible) co_return bundle->LoadAsset(name);
    Asset asset = co_await bundle->LoadAssetAsync(name);
    // A missing asset is only logged, and the caller receives the empty Asset. A missing bundle,
    // by contrast, is an error above.
    if (!asset) korv::Logger::Current().LogWarning("Asset loaded from bundle with guid " + guid + " is null");
    co_return asset;
}

korv::Task<std::shared_ptr<LoadedScene>> BundlerProviderRegular::LoadScene(const std::string& guid,
                                                                          SceneLoadMode mode) {
    auto self = shared_from_this();
    if (!initializationTask_.IsValid()) throw korv::InvalidOperationException(kNotInitialized);
    co_await initializationTask_;
    // Looked up after the wait, because the list may not have existed when the call was made.
    const EntryPtr entry = RequireAssetList().GetFromGuid(guid);
    BundlePtr bundle = co_await LoadBundleWithDependencies(entry, guid);
    co_return co_await BundlerUtils::LoadScene(this, bundle, mode, guid);
}

Asset BundlerProviderRegular::FindManifest(std::string_view name, bool (*isType)(const Asset&),
                                           std::string_view typeName) {
    // A failed initialisation passes this check. If it failed before the manifests were stored,
    // the search finds nothing, logs an error and gives an empty Asset.
    if (!initializationTask_.IsValid() || !initializationTask_.IsCompleted()) {
        throw korv::InvalidOperationException("Unable to load manifests before initialization completes");
    }
    for (const Asset& manifest : manifests_) {
        if (isType(manifest) && manifest.data && manifest.data->assetName == name) return manifest;
    }
    korv::Logger::Current().LogError("Unable to find manifest with name " + std::string(name) + " of type " +
                                     std::string(typeName));
    return {};
}

// Reports its errors through the returned task instead of throwing, so a caller that starts
// several prefetches in a row is not cut short by one of them. It needs only the asset list, so
// once that is loaded it starts at once, even while initialisation is still running.
korv::Task<> BundlerProviderRegular::Prefetch(const std::string& guid) {
    if (!assetList_) {
        if (initializationTask_.IsValid() && !initializationTask_.IsCompleted()) return PrefetchAfterInitialization(guid);
        try {
            // Called only for its exception: at this point there is no list, so it raises either
            // the initialisation error or "not initialized".
            RequireAssetList();
        } catch (...) {
            return korv::Task<>::FromException(std::current_exception());
        }
    }
    const EntryPtr entry = assetList_->TryGetFromGuid(guid);
    // An unknown GUID counts as already done here, whereas LoadInternal treats it as an error.
    if (!entry) return korv::Task<>::Completed();
    try {
        return Ignore(LoadBundleWithDependencies(entry, guid));
    } catch (...) {
        return korv::Task<>::FromException(std::current_exception());
    }
}

korv::Task<> BundlerProviderRegular::PrefetchAfterInitialization(std::string guid) {
    auto self = shared_from_this();
    // The error is swallowed because the second Prefetch reports it again if the list is missing.
    // If initialisation failed later than that, the list is usable and the bundle is still
    // fetched. Initialisation is complete by then, so the call does not come back here.
    try {
        co_await initializationTask_;
    } catch (...) {
    }
    co_await Prefetch(guid);
}

bool BundlerProviderRegular::ReferenceExists(const std::string& guid) {
    return assetList_ && assetList_->HasReference(guid);
}

// An empty GUID list stands for all bundles requested so far. Otherwise `assetList_` must be set,
// which both callers check first.
std::vector<BundlerProviderRegular::EntryPtr> BundlerProviderRegular::BundleSet(
    const std::vector<std::string>& guids) const {
    std::vector<EntryPtr> set;
    if (guids.empty()) {
        for (const auto& [entry, task] : singularLoadingTasks_) set.push_back(entry);
        return set;
    }
    std::unordered_set<const Entry*> seen;
    seen.reserve(guids.size() * 2);
    set.reserve(guids.size());
    auto add = [&](const EntryPtr& entry) {
        // Each bundle enters once, so shared ones are not counted twice. If A (10 bytes) and B
        // (20) both depend on C (5), the set is A, C, B and totals 35, not 40.
        if (seen.insert(entry.get()).second) set.push_back(entry);
    };
    for (const std::string& guid : guids) {
        const EntryPtr entry = assetList_->GetFromGuid(guid);
        add(entry);
        for (std::int32_t index : entry->dependencies) add(assetList_->GetByDependencyIndex(index));
    }
    return set;
}

// For a listed size of 1000, an active download with 400 bytes received leaves 600, and one with
// 1200 received leaves 0 instead of a negative number. Without an active download, a requested
// entry counts 0 and one not yet requested counts its full size.
std::int64_t BundlerProviderRegular::RemainingBytes(const EntryPtr& entry) const {
    auto active = activeWebRequests_.find(entry);
    if (active != activeWebRequests_.end()) {
        const auto received = static_cast<std::int64_t>(active->second->downloadedBytes());
        return std::max<std::int64_t>(0, entry->size - received);
    }
    return singularLoadingTasks_.contains(entry) ? 0 : entry->size;
}

std::int32_t BundlerProviderRegular::GetLoadingBytesRemaining(const std::vector<std::string>& guids) {
    // -1 means "not known yet", as opposed to 0 for nothing left.
    if (!assetList_) return -1;
    std::int64_t sum = 0;
    if (guids.empty()) {
        // Every requested entry without an active download counts 0, so only those downloads add.
        for (const auto& [entry, request] : activeWebRequests_) {
            // Skips downloads that are not in the table, so the sum covers the same entries
            // BundleSet would give for an empty list.
            if (singularLoadingTasks_.contains(entry)) sum += RemainingBytes(entry);
        }
        return Saturate(sum);
    }
    for (const EntryPtr& entry : BundleSet(guids)) sum += RemainingBytes(entry);
    return Saturate(sum);
}

std::int32_t BundlerProviderRegular::GetTotalBytes(const std::vector<std::string>& guids) {
    if (!assetList_) return -1;
    std::int64_t sum = 0;
    // Sums the listed sizes whether or not the bundles are loaded, so it can serve as the fixed
    // total against GetLoadingBytesRemaining for the same non-empty GUID list.
    for (const EntryPtr& entry : BundleSet(guids)) sum += entry->size;
    return Saturate(sum);
}

BundlerLoadingProgressReport BundlerProviderRegular::GetLoadingProgress() {
    BundlerLoadingProgressReport report;
    report.bytesLoaded = downloadCompletedBytes_;
    for (const auto& [entry, request] : activeWebRequests_) {
        const std::uint64_t received = request->downloadedBytes();
        report.bytesLoaded += received;
        const auto size = static_cast<std::uint64_t>(std::max<std::int32_t>(0, entry->size));
        // The comparison guards an unsigned subtraction: with size 100 and 120 received, the
        // difference would wrap to a huge number instead of 0.
        report.bytesRemaining += size > received ? size - received : 0;
    }
    for (const auto& [source, entry] : requestQueue_) {
        report.bytesRemaining += static_cast<std::uint64_t>(std::max<std::int32_t>(0, entry->size));
    }
    // Two active downloads and three queued ones give 5. Bundles that need no download are not
    // counted.
    report.tasksRemaining = static_cast<std::int32_t>(activeWebRequests_.size() + requestQueue_.size());
    return report;
}

// Unloads a bundle only when all its GUIDs are requested and no other remaining bundle needs it.
// An empty list does not mean "all" here, as it does for the byte counts: only bundles without
// GUIDs of their own can then qualify.
std::int32_t BundlerProviderRegular::UnloadBundles(const std::vector<std::string>& guids) {
    if (!assetList_) return 0;
    const std::unordered_set<std::string> requested(guids.begin(), guids.end());
    std::vector<EntryPtr> candidates;
    for (const auto& [entry, task] : singularLoadingTasks_) {
        if (task.IsCompleted()) candidates.push_back(entry);
    }
    std::unordered_set<const Entry*> dropped;
    for (const auto& [entry, task] : singularLoadingTasks_) {
        auto withDependencies = loadingTasks_.find(entry);
        // True when the entry may go: its loads are finished and all its GUIDs are requested. A
        // bundle with GUIDs a and b stays if only a is requested. A bundle without GUIDs passes,
        // so only the `dropped` set below protects a shared dependency.
        const bool keep =
            task.IsCompleted() && (withDependencies == loadingTasks_.end() || withDependencies->second.IsCompleted()) &&
            std::all_of(entry->guids.begin(), entry->guids.end(),
                        [&](const std::string& guid) { return requested.contains(guid); });
        if (keep) continue;
        // An entry that stays protects itself and its dependencies. If A and B both need C and
        // only A's GUIDs are requested, B and C land in `dropped` and A alone is unloaded.
        dropped.insert(entry.get());
        for (std::int32_t index : entry->dependencies) {
            if (index >= 0 && static_cast<std::size_t>(index) < assetList_->entries.size()) {
                dropped.insert(assetList_->entries[static_cast<std::size_t>(index)].get());
            }
        }
    }
    std::erase_if(candidates, [&](const EntryPtr& entry) { return dropped.contains(entry.get()); });

    const std::int64_t before = tamrows::client::Engine::Clock().allocatedMemory();
    std::vector<std::string> unloaded;
    for (const EntryPtr& entry : candidates) {
        // Copied before the erase, which destroys the table's own task. Looping over `candidates`
        // rather than the table also keeps the erasures from disturbing the iteration.
        const BundleTask task = singularLoadingTasks_.at(entry);
        singularLoadingTasks_.erase(entry);
        loadingTasks_.erase(entry);
        // A failed load has no bundle: leaving the tables lets the next request try again.
        if (task.IsFaulted()) continue;
        const BundlePtr& bundle = task.GetResult();
        if (!bundle) continue;
        bundle->Unload(true);
        unloaded.push_back(entry->alias);
    }
    const std::int64_t freed = before - tamrows::client::Engine::Clock().allocatedMemory();
    if (unloaded.empty()) return 0;
    korv::Logger::Current().Log("Bundles unloaded: " + Join(unloaded, ", ") + "; " + std::to_string(freed / 1024) +
                                " kb freed");
    // 0 is reserved for "nothing unloaded", so bundles that were unloaded without a measurable
    // drop in memory give -1.
    return freed > 0 ? Saturate(freed) : -1;
}

void BundlerProviderRegular::PurgeCache(const BundlerAssetList& reachable, const Entry& mainEntry) {
    std::set<std::string> keep = reachable.GetReachableFileNames();
    // The manifest bundle is added by hand because it is found through the hash. Unless the list
    // happened to name it, the purge would delete the file just used.
    keep.insert(mainEntry.ToString());
    IFileOperations& files = BundleEngine::Files();
    for (const std::string& name : files.ListFiles(cacheFolder_)) {
        if (!keep.contains(name)) files.DeleteFile(cacheFolder_ + "/" + name);
    }
}

std::string BundlerProviderRegular::GetCacheFileName(const EntryPtr& entry, bool& canBeDeleted) const {
    // Set on every call: true as long as no load with dependencies is recorded for the entry.
    canBeDeleted = !loadingTasks_.contains(entry);
    return cacheFolder_ + "/" + entry->GetFileName();
}

// Covers a provider that is destroyed without Dispose. After a Dispose this is a second stop.
BundlerProviderRegular::~BundlerProviderRegular() { StopWatchdog(); }

void BundlerProviderRegular::Dispose() {
    // Set before anything is aborted, so code that runs as a result of the aborts already sees a
    // disposed provider in CheckDisposal and ThrowIfDisposed.
    disposed_ = true;
    StopWatchdog();
    std::vector<std::shared_ptr<IBundleDownload>> running;
    // The requests are copied out first, so the loop that aborts them does not depend on a table
    // that their failure path may touch.
    for (const auto& [entry, request] : activeWebRequests_) running.push_back(request);
    activeWebRequests_.clear();
    std::deque<QueuedDownload> waiting = std::move(requestQueue_);
    // A moved-from deque is valid but its content is unspecified, so it is emptied explicitly.
    requestQueue_.clear();
    // Aborted downloads end through their failure path, which must find the queue empty.
    for (const auto& request : running) request->Abort();
    for (const Asset& manifest : manifests_) {
        if (auto disposable = manifest.As<AssetManifest>()) disposable->Dispose();
    }
    manifests_.clear();
    for (const auto& [source, entry] : waiting) {
        try {
            // Always throws here, since `disposed_` is set above; it is used to build the
            // exception. Passing it to the queued downloads ends their waiters, who would
            // otherwise wait forever.
            ThrowIfDisposed();
        } catch (...) {
            source.SetException(std::current_exception());
        }
    }
}

// A bundle that arrives after Dispose is unloaded at once and becomes null, since no one is left
// to own it. Otherwise the bundle is passed through, and one that contains scenes is first
// registered with BundlerUtils.
BundlerProviderRegular::BundlePtr BundlerProviderRegular::CheckDisposal(BundlePtr bundle) {
    if (!bundle) return nullptr;
    if (disposed_) {
        bundle->Unload(true);
        return nullptr;
    }
    if (!bundle->ScenePaths().empty()) BundlerUtils::RegisterSceneBundle(bundle);
    return bundle;
}

void BundlerProviderRegular::ThrowIfDisposed() const {
    if (disposed_) throw ObjectDisposedException("BundlerProviderRegular is disposed, active loading stopped");
}

}  // namespace quarnel::bundler::providers
