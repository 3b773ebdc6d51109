/*
 * Routes asset, scene and bundle requests to one active provider held in a function-local static
 * that the methods share. Initialize swaps providers in a fixed order: dispose the old one, unload
 * its scenes and bundles, store the new one, install the hooks, tell the listeners, then start the
 * provider's own initialisation. Loads go through provider(), which installs a fallback when there
 * is none, while the queries read the stored pointer and give a neutral answer. Only the two
 * handler lists are guarded by the mutex; the provider and the scene tasks rely on main-thread
 * use.
 */
#include "client/bundles/bundler.h"

#include <map>
#include <mutex>

#include "client/bundles/bundler_provider_fallback.h"
#include "client/bundles/bundler_utils.h"
#include "client/kernel/statistics_profiling_sample.h"
#include "shared/framework/core/logger.h"

namespace quarnel::bundler {

namespace {

using tamrows::client::Action;
using ErrorHandler = tamrows::client::Delegate<std::exception_ptr>;

struct FacadeState {
    std::shared_ptr<BundlerProvider> activeProvider;
    std::map<std::string, korv::Task<std::shared_ptr<LoadedScene>>> sceneLoadingTasks;
    std::mutex handlersMutex;
    std::vector<Action> providerChanged;
    std::vector<ErrorHandler> criticalError;
};

FacadeState& State() {
    static FacadeState state;
    return state;
}

// Needs handlersMutex held by the caller. One call takes away one registration: removing a from
// [a, b, a] leaves [b, a], and an unknown handler changes nothing.
template <class H>
void RemoveFirst(std::vector<H>& handlers, const H& handler) {
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
        if (*it == handler) {
            handlers.erase(it);
            // Must leave the loop here, since erase has invalidated the iterator.
            return;
        }
    }
}

// The copy is complete before the lock is released, so handlers run unlocked. The mutex is not
// recursive: a handler that adds or removes handlers would otherwise block on it.
template <class H>
std::vector<H> Snapshot(std::vector<H>& handlers) {
    std::lock_guard lock(State().handlersMutex);
    return handlers;
}

// Shared references and the load samples reach the bundles through the active provider.
void InstallHooks() {
    // The hooks capture no provider and look it up on each call, so they follow a later swap.
    // Loading may install the fallback through provider(); the other two hooks do not.
    tamrows::AssetLoading::SetLoader([](const korv::Guid& guid, std::type_index type, bool synchronousIfPossible) {
        auto load = Bundler::ReportFault(Bundler::provider().LoadAsset(guid.ToString(), synchronousIfPossible));
        return tamrows::detail::Then<std::shared_ptr<void>>(load, [type](const Asset& asset) {
            return korv::Task<std::shared_ptr<void>>::FromResult(asset.AsType(type));
        });
    });
    tamrows::AssetLoading::SetReferenceCheck([](const korv::Guid& guid) { return Bundler::ReferenceExists(guid.ToString()); });
    tamrows::client::StatisticsProfilingSample::SetLoadedBytesCounter(
        [] { return Bundler::GetLoadingProgressReport().bytesLoaded; });
}

}  // namespace

// The fallback is stored, so the error is logged once and later calls reuse it. The
// provider-changed handlers do not run on this path, and a later Initialize without an argument
// keeps this fallback and returns a finished task.
BundlerProvider& Bundler::provider() {
    FacadeState& state = State();
    if (!state.activeProvider) {
        korv::Logger::Current().LogError("Bundler was used before proper initialization");
        state.activeProvider = GetDefaultProvider();
        InstallHooks();
    }
    return *state.activeProvider;
}

std::shared_ptr<BundlerProvider> Bundler::GetDefaultProvider() {
    return std::make_shared<providers::BundlerProviderFallback>(false);
}

korv::Task<> Bundler::Initialize(std::shared_ptr<BundlerProvider> provider) {
    FacadeState& state = State();
    if (!provider) {
        if (state.activeProvider) return korv::Task<>::Completed();
        provider = GetDefaultProvider();
    }
    if (state.activeProvider) {
        state.activeProvider->Dispose();
        Cleanup();
        state.activeProvider.reset();
    }
    // Runs on the first installation too, when there was no provider to dispose.
    BundleEngine::Loader().UnloadAllBundles(true);
    BundlerUtils::UnloadSceneBundles();
    state.activeProvider = provider;
    InstallHooks();
    korv::Logger::Current().Log("Initializing Bundler using " + provider->ClassName());
    // Handlers already see the new provider through activeProvider(), but its Initialize has not
    // been called yet. A std::exception from one is logged so that the rest still run and
    // initialisation still starts.
    for (const Action& handler : Snapshot(state.providerChanged)) {
        try {
            handler();
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
        }
    }
    return ReportFault(provider->Initialize());
}

void Bundler::Cleanup() {
    FacadeState& state = State();
    for (const auto& [guid, task] : state.sceneLoadingTasks) {
        if (BundleEngine::Loader().FindScene(guid)) BundleEngine::Loader().UnloadScene(guid);
    }
    state.sceneLoadingTasks.clear();
}

namespace {

// The additive load's scene when it has finished well and its scene is still loaded.
std::shared_ptr<LoadedScene> StillLoaded(const korv::Task<std::shared_ptr<LoadedScene>>& task) {
    // A failed load has no scene to share.
    if (!task.IsCompleted() || task.IsFaulted()) return nullptr;
    // Read only after the fault check above, because GetResult raises the error of a failed load.
    const auto& scene = task.GetResult();
    return scene && BundleEngine::Loader().FindScene(scene->name) ? scene : nullptr;
}

}  // namespace

korv::Task<std::shared_ptr<LoadedScene>> Bundler::LoadScene(const std::string& guid, SceneLoadMode mode) {
    FacadeState& state = State();
    if (mode == SceneLoadMode::Additive) {
        auto found = state.sceneLoadingTasks.find(guid);
        if (found != state.sceneLoadingTasks.end()) {
            const auto& task = found->second;
            // Two additive calls during one load get the same task. Once that load has failed or
            // its scene is gone, the next call falls through and replaces the entry.
            if (!task.IsCompleted() || StillLoaded(task)) return task;
        }
    }
    auto task = provider().LoadScene(guid, mode);
    // Single loads are recorded as well, which is how Cleanup finds them. Storing after the
    // provider call means that a throwing call leaves the map as it was.
    state.sceneLoadingTasks[guid] = task;
    return task;
}

std::shared_ptr<LoadedScene> Bundler::FindLoadedScene(const std::string& guid) {
    const FacadeState& state = State();
    const auto found = state.sceneLoadingTasks.find(guid);
    return found != state.sceneLoadingTasks.end() ? StillLoaded(found->second) : nullptr;
}

// Reads the stored pointer instead of calling provider(), so a query made before start-up neither
// logs an error nor installs the fallback. The queries below do the same.
korv::Task<> Bundler::Prefetch(const std::string& guid) {
    auto& active = State().activeProvider;
    if (guid.empty() || !active) return korv::Task<>::Completed();
    return active->Prefetch(guid);
}

std::int32_t Bundler::UnloadBundles(const std::vector<std::string>& guids) {
    auto& active = State().activeProvider;
    return active ? active->UnloadBundles(guids) : 0;
}

bool Bundler::ReferenceExists(const std::string& guid) {
    auto& active = State().activeProvider;
    return active ? active->ReferenceExists(guid) : false;
}

// Without a provider the answer is -1, which a caller can tell apart from 0 bytes remaining.
std::int32_t Bundler::GetLoadingBytesRemaining(const std::vector<std::string>& guids) {
    auto& active = State().activeProvider;
    return active ? active->GetLoadingBytesRemaining(guids) : -1;
}

std::int32_t Bundler::GetTotalBytes(const std::vector<std::string>& guids) {
    auto& active = State().activeProvider;
    return active ? active->GetTotalBytes(guids) : -1;
}

BundlerLoadingProgressReport Bundler::GetLoadingProgressReport() {
    auto& active = State().activeProvider;
    return active ? active->GetLoadingProgress() : BundlerLoadingProgressReport{};
}

// Completion is tested before the progress reader, so a finished load gives 1 whatever the reader
// says. A running load without a reader gives 0.
float Bundler::GetSceneLoadingProgress(const std::string& guid) {
    const auto operation = BundlerUtils::SceneLoadingOperation(guid);
    if (!operation) return 0;
    if (operation->task.IsValid() && operation->task.IsCompleted()) return 1;
    return operation->progress ? operation->progress() : 0.0f;
}

void Bundler::AddProviderChanged(Action handler) {
    std::lock_guard lock(State().handlersMutex);
    State().providerChanged.push_back(std::move(handler));
}

void Bundler::RemoveProviderChanged(const Action& handler) {
    std::lock_guard lock(State().handlersMutex);
    RemoveFirst(State().providerChanged, handler);
}

void Bundler::AddCriticalError(ErrorHandler handler) {
    std::lock_guard lock(State().handlersMutex);
    State().criticalError.push_back(std::move(handler));
}

void Bundler::RemoveCriticalError(const ErrorHandler& handler) {
    std::lock_guard lock(State().handlersMutex);
    RemoveFirst(State().criticalError, handler);
}

// The returned pointer shares ownership, so the provider object outlives a later Initialize or
// Reset for as long as the caller holds it; the reference from provider() gives no such hold.
std::shared_ptr<BundlerProvider> Bundler::activeProvider() { return State().activeProvider; }

// Drops the provider without calling Dispose. The hooks are emptied too, otherwise the next asset
// load through them would install the fallback; Initialize or provider() sets them again.
void Bundler::Reset() {
    FacadeState& state = State();
    state.activeProvider.reset();
    state.sceneLoadingTasks.clear();
    tamrows::AssetLoading::SetLoader({});
    tamrows::AssetLoading::SetReferenceCheck({});
    tamrows::client::StatisticsProfilingSample::SetLoadedBytesCounter({});
    std::lock_guard lock(state.handlersMutex);
    state.providerChanged.clear();
    state.criticalError.clear();
}

void Bundler::RaiseCriticalError(const std::exception_ptr& error) {
    for (const ErrorHandler& handler : Snapshot(State().criticalError)) handler(error);
}

}  // namespace quarnel::bundler
