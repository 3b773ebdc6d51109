#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/bundles/bundler_provider.h"
#include "client/bundles/detail/type_names.h"
#include "client/kernel/delegate.h"

namespace quarnel::bundler {

// The static facade every asset is requested through, by GUID. It holds one provider, throws
// away what the previous one loaded when another is installed, reports failed loads to
// OnCriticalError and shares additive loads of one scene. Main thread; adding and removing event
// handlers is safe from any thread.
class Bundler {
public:
    // The active provider; when none is installed, logs "Bundler was used before proper
    // initialization" and installs GetDefaultProvider() without initialising it.
    static BundlerProvider& provider();
    // A new fallback provider that does not load its manifests at start-up.
    static std::shared_ptr<BundlerProvider> GetDefaultProvider();
    // Installs a provider (none: keep the active one, or install the default when there is none),
    // disposing the previous one and unloading every bundle and scene bundle first; gives the new
    // provider's Initialize task.
    static korv::Task<> Initialize(std::shared_ptr<BundlerProvider> provider = nullptr);
    // Starts unloading the scenes loaded through LoadScene.
    static void Cleanup();

    template <class T>
    static korv::Task<std::shared_ptr<T>> Load(const std::string& guid, bool synchronousIfPossible) {
        return ReportFault(provider().Load<T>(guid, synchronousIfPossible));
    }
    // One task with every GUID's asset, in GUID order.
    template <class T>
    static korv::Task<std::vector<std::shared_ptr<T>>> LoadAll(const std::vector<std::string>& guids, bool loadPreloaded);
    // The asset when its load finished at once (a failed load raises here), else null while the
    // load goes on.
    template <class T>
    static std::shared_ptr<T> TryLoadPreloaded(const std::string& guid) {
        auto task = ReportFault(provider().Load<T>(guid, true));
        return task.IsCompleted() ? task.GetResult() : nullptr;
    }
    // Additive loads of one GUID share the running (or still loaded) scene's task; a single load,
    // or an additive one after a failed load, starts anew.
    static korv::Task<std::shared_ptr<LoadedScene>> LoadScene(const std::string& guid, SceneLoadMode mode);
    // The scene an additive load of the GUID has loaded and that is still loaded, else null (while
    // it loads, after a failure, or when none was asked for); starts nothing.
    static std::shared_ptr<LoadedScene> FindLoadedScene(const std::string& guid);

    // Without a provider these answer neutrally: a finished task, 0, false, -1, -1, zeros.
    static korv::Task<> Prefetch(const std::string& guid);
    static std::int32_t UnloadBundles(const std::vector<std::string>& guids);
    static bool ReferenceExists(const std::string& guid);
    static std::int32_t GetLoadingBytesRemaining(const std::vector<std::string>& guids);
    static std::int32_t GetTotalBytes(const std::vector<std::string>& guids);
    static BundlerLoadingProgressReport GetLoadingProgressReport();
    // The progress (0 to 1) of the scene load the utilities started for the GUID, as its loader
    // reads it; 1 once the load has finished; 0 when there is none.
    static float GetSceneLoadingProgress(const std::string& guid);

    // The provider's manifest; an error goes to OnCriticalError and is raised again.
    template <class T>
    static std::shared_ptr<T> GetManifest(std::string_view name) {
        try {
            return provider().GetManifest<T>(name);
        } catch (...) {
            RaiseCriticalError(std::current_exception());
            throw;
        }
    }
    // GetManifest with T's name without its namespace.
    template <class T>
    static std::shared_ptr<T> GetSingletonManifest() {
        return GetManifest<T>(detail::ShortName(FullTypeName<T>()));
    }

    // Attaches the fault report (OnCriticalError when the task fails) and gives the task itself.
    template <class T>
    static korv::Task<T> ReportFault(korv::Task<T> task) {
        task.OnCompleted([task] {
            if (task.IsFaulted()) RaiseCriticalError(task.Exception());
        });
        return task;
    }

    // Raised after each installation.
    static void AddProviderChanged(tamrows::client::Action handler);
    static void RemoveProviderChanged(const tamrows::client::Action& handler);
    // Raised with a reported task's error.
    static void AddCriticalError(tamrows::client::Delegate<std::exception_ptr> handler);
    static void RemoveCriticalError(const tamrows::client::Delegate<std::exception_ptr>& handler);

    // The installed provider, or null (no default is installed).
    static std::shared_ptr<BundlerProvider> activeProvider();
    // Forgets the provider, the scene tasks and the handlers without unloading anything (what was
    // loaded goes with the host's store). Ends a session's bundle facade, so the next session's
    // start-up installs its own provider and handlers; tests too.
    static void Reset();

private:
    static void RaiseCriticalError(const std::exception_ptr& error);
};

template <class T>
korv::Task<std::vector<std::shared_ptr<T>>> Bundler::LoadAll(const std::vector<std::string>& guids, bool loadPreloaded) {
    using Result = std::vector<std::shared_ptr<T>>;
    BundlerProvider& active = provider();
    struct State {
        Result results;
        std::size_t remaining = 0;
        std::exception_ptr error;
        korv::TaskCompletionSource<Result> source;
    };
    auto state = std::make_shared<State>();
    state->results.resize(guids.size());
    state->remaining = guids.size();
    if (guids.empty()) state->source.SetResult(Result());
    for (std::size_t i = 0; i < guids.size(); ++i) {
        auto load = active.Load<T>(guids[i], loadPreloaded);
        load.OnCompleted([state, load, i] {
            if (load.IsFaulted()) {
                if (!state->error) state->error = load.Exception();
            } else {
                state->results[i] = load.GetResult();
            }
            if (--state->remaining == 0) {
                if (state->error) {
                    state->source.SetException(state->error);
                } else {
                    state->source.SetResult(std::move(state->results));
                }
            }
        });
    }
    return ReportFault(state->source.GetTask());
}

}  // namespace quarnel::bundler
