#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/bundles/catalog.h"
#include "client/bundles/scene_references.h"
#include "client/gui/components/data_view.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_object.h"
#include "client/gui/core/ui_screen.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/io_exception.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/serialization/type_name.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client {

// The untyped view of a promise, so promises of different types are awaited alike.
class IGuiPromise {
public:
    virtual ~IGuiPromise() = default;
    // Completes when the instance has been produced and closed again (at once when none was).
    virtual korv::Task<void> CloseTask() const = 0;
    // Completes when the instance exists and has been handed to the initializer.
    virtual korv::Task<void> ShowTaskUntyped() const = 0;
};

// The answer to a UI request: `result` when the instance was there at once, else `resultTask`,
// which yields it after its load (null when the load produced none).
template <class T>
struct GUIPromise final : IGuiPromise {
    engine::core::ObjectRef<T> result;
    korv::Task<T*> resultTask;

    // The instance at once when it is there, else the load; an empty promise yields null at once.
    korv::Task<T*> ShowTask() const {
        if (T* ready = result.Get()) return korv::Task<T*>::FromResult(ready);
        if (resultTask.IsValid()) return resultTask;
        return korv::Task<T*>::FromResult(static_cast<T*>(nullptr));
    }
    korv::Task<void> ShowTaskUntyped() const override { return Untyped(ShowTask()); }
    korv::Task<void> CloseTask() const override { return Close(ShowTask()); }

private:
    static korv::Task<void> Untyped(korv::Task<T*> task) { (void)co_await task; }
    static korv::Task<void> Close(korv::Task<T*> task) {
        T* instance = co_await task;
        if (instance != nullptr) co_await *static_cast<UIObject*>(instance);
    }
};

// The cache of UI types: each screen type is loaded once (its scene kept, its screen object
// reused), each template type once (copied under a container for each use), and the scenes of
// types unused for five minutes are unloaded by a collection that runs at most every 100 seconds
// of unscaled time, on the frame after a request (or at once, forced, on low memory). Keys: the UI
// type (std::type_index) for the loaded objects, the table scene for the usage times. Main thread.
class GUIProvider {
public:
    struct Usage {
        float time = 0;
        std::type_index type = typeid(void);
    };
    static constexpr float MIN_GC_INTERVAL = 100;
    static constexpr float GC_TIME_UNUSED_TO_UNLOAD = 300;

    // The loaded object of each UI type (a destroyed one counts as missing).
    static std::unordered_map<std::type_index, engine::core::ObjectRef<UIObject>>& LoadedUIElements();
    // Per loaded scene, in the order first recorded: the unscaled time of its last use and its type.
    static std::vector<std::pair<engine::core::SceneHandle, Usage>>& LastSceneUsage();
    // The reused list of a scene's roots while the cache inspects it.
    static std::vector<engine::core::SceneObject*>& RootSceneNodes();
    // The unscaled time after which the next collection check may run; 100 at start.
    static inline float nextGc = MIN_GC_INTERVAL;

    // A UI instance of T: from the cache when a living object of T has the same skin (its scene's
    // use recorded, GetUsableCopy under `container`, the initializer run), else, for a `preloaded`
    // template without a skin whose catalogue scene is loaded already, that template at once (a
    // ready promise), else LoadUI's task. The collection check comes first: once nextGc has
    // passed, Gc() is queued for the next frame.
    template <class T>
    static GUIPromise<T> GetUI(engine::core::SceneObject* container, std::function<void(T&)> initializer, bool preloaded,
                               bool lockScreen, std::shared_ptr<const AssetReference<>> skin);
    // Loads T: a screen from the controller's root screens, the skin's scene or the singletons
    // catalogue's scene of T's full name; a template from the skin's scene or the catalogue's.
    // Requests for one type and skin while its load is under way share that load (its scene is
    // loaded and registered once); each then makes its own copy and runs its own initializer.
    template <class T>
    static korv::Task<T*> LoadUI(engine::core::SceneObject* container, std::function<void(T&)> initializer, bool preloaded,
                                 bool lockScreen, std::shared_ptr<const AssetReference<>> skin);
    // Registers every screen below the scene's roots (inactive ones too) under T when it is a T,
    // else under its own type; moves it to the local origin and hides it.
    template <class T>
    static void HandleLoadedScene(engine::core::SceneHandle scene) {
        HandleLoadedScene(scene, [](UIScreen<>& screen) { return dynamic_cast<T*>(&screen) != nullptr; }, typeid(T));
    }
    static void HandleLoadedScene(engine::core::SceneHandle scene, const std::function<bool(UIScreen<>&)>& isT,
                                  std::type_index type);
    // Records (now, type) as the scene's last use.
    static void RecordUsage(engine::core::SceneHandle scene, std::type_index type);

    // A routine collection.
    static void Gc() { Gc(false); }
    // Unloads every valid scene unused since 300 seconds (any, when forced) that has no active
    // root and no root screen in the stack.
    static void Gc(bool forceUnload);
    // Logs "Unloading scene <name> due to GC", forgets the scene's usage and, when the type's
    // object lies in that scene, the type's object; starts unloading the scene.
    static void UnloadScene(engine::core::SceneHandle scene, std::type_index type);
    // Forgets everything (static state reset).
    static void Reset();

    // The simple name of T (without namespaces) and its full name.
    template <class T>
    static std::string SimpleName() {
        return korv::SimpleTypeName(typeid(T));
    }

private:
    // A load of one UI type under way: the skin it loads (unset: none) and its task, which yields
    // the loaded element; `id` tells it from a later load of the same type.
    struct PendingLoad {
        AssetReference<> skin;
        korv::Task<UIObject*> element;
        std::uint64_t id = 0;
    };
    static std::unordered_map<std::type_index, PendingLoad>& PendingLoads();
    // The load of T's element with the skin: the pending one of the same skin, else a new one.
    template <class T>
    static korv::Task<UIObject*> SharedElementLoad(std::shared_ptr<const AssetReference<>> skin);
    // Loads T's element (a screen's scene registered, or a template found) and caches it.
    template <class T>
    static korv::Task<UIObject*> LoadElement(std::shared_ptr<const AssetReference<>> skin, std::uint64_t id);
    // T's template from its catalogue scene when that scene is loaded already (cached as T's
    // element without a skin), else null; loads nothing.
    template <class T>
    static UIObject* TakePreloaded();
    // The catalogue's scene of a full type name when it is loaded already, else none.
    static std::optional<engine::core::SceneHandle> LoadedCatalogueScene(const std::string& fullName);
    static bool SameSkin(const AssetReference<>& held, const std::shared_ptr<const AssetReference<>>& requested);
    static void CollectionCheck();
    // True, and logged with the type's name, once the application is ending: no UI is produced
    // then (a flow resumed by the scenes' destruction must not open a screen nothing will close).
    static bool RefusedWhileQuitting(const std::string& fullName);
    // The table scene of a scene loaded through the bundles.
    static engine::core::SceneHandle HandleOf(const quarnel::bundler::LoadedScene& scene);
    static std::shared_ptr<quarnel::bundler::BundlerSingletons> Singletons();
    static korv::Task<engine::core::SceneHandle> LoadSceneOf(const std::shared_ptr<const AssetReference<>>& skin,
                                                              const std::string& fullName, bool& usedSkin);
    template <class T>
    static T* FindIn(engine::core::SceneHandle scene);
};

template <class T>
GUIPromise<T> GUIProvider::GetUI(engine::core::SceneObject* container, std::function<void(T&)> initializer, bool preloaded,
                                 bool lockScreen, std::shared_ptr<const AssetReference<>> skin) {
    GUIPromise<T> promise;
    if (RefusedWhileQuitting(quarnel::bundler::FullTypeName<T>())) return promise;
    CollectionCheck();
    UIObject* element = nullptr;
    const auto found = LoadedUIElements().find(typeid(T));
    if (found != LoadedUIElements().end()) {
        UIObject* held = found->second.Get();
        if (held != nullptr && SameSkin(held->skinReference, skin)) element = held;
    }
    if constexpr (!std::is_base_of_v<UIScreen<>, T>) {
        if (element == nullptr && preloaded && !(skin && skin->IsValid())) element = TakePreloaded<T>();
    }
    if (element != nullptr) {
        RecordUsage(element->Owner().Scene(), typeid(T));
        T* instance = dynamic_cast<T*>(element->GetUsableCopy(container));
        if (instance != nullptr && initializer) initializer(*instance);
        promise.result = instance;
        return promise;
    }
    promise.resultTask = LoadUI<T>(container, std::move(initializer), preloaded, lockScreen, std::move(skin));
    return promise;
}

template <class T>
UIObject* GUIProvider::TakePreloaded() {
    const std::optional<engine::core::SceneHandle> scene = LoadedCatalogueScene(quarnel::bundler::FullTypeName<T>());
    if (!scene) return nullptr;
    T* templ = FindIn<T>(*scene);
    if (templ == nullptr) return nullptr;
    templ->Owner().SetActive(false);
    LoadedUIElements()[typeid(T)] = templ;
    templ->skinReference = AssetReference<>();
    return templ;
}

template <class T>
korv::Task<UIObject*> GUIProvider::SharedElementLoad(std::shared_ptr<const AssetReference<>> skin) {
    auto& pending = PendingLoads();
    const auto found = pending.find(typeid(T));
    if (found != pending.end() && !found->second.element.IsCompleted() && SameSkin(found->second.skin, skin)) {
        return found->second.element;
    }
    static std::uint64_t lastId = 0;
    const std::uint64_t id = ++lastId;
    AssetReference<> held = skin && skin->IsValid() ? AssetReference<>(skin->assetGuid) : AssetReference<>();
    korv::Task<UIObject*> load = LoadElement<T>(std::move(skin), id);
    // A load that ended at once has nothing to share.
    if (!load.IsCompleted()) pending[typeid(T)] = PendingLoad{std::move(held), load, id};
    return load;
}

template <class T>
T* GUIProvider::FindIn(engine::core::SceneHandle scene) {
    for (engine::core::SceneObject* root : GuiContext::Current().table().Roots(scene)) {
        if (T* found = root->FindInChildren<T>(true)) return found;
    }
    return nullptr;
}

template <class T>
korv::Task<UIObject*> GUIProvider::LoadElement(std::shared_ptr<const AssetReference<>> skin, std::uint64_t id) {
    // However the load ends, it is no longer one to share.
    struct Done {
        std::type_index type;
        std::uint64_t id;
        ~Done() {
            auto& pending = PendingLoads();
            const auto found = pending.find(type);
            if (found != pending.end() && found->second.id == id) pending.erase(found);
        }
    } done{typeid(T), id};
    engine::core::ObjectRef<UIObject> element;
    bool usedSkin = false;
    if constexpr (std::is_base_of_v<UIScreen<>, T>) {
        T* root = nullptr;
        if (ScreenController* controller = ScreenController::Instance()) {
            for (const auto& screen : controller->rootScreens) {
                if (T* t = dynamic_cast<T*>(screen.Get())) root = t;
            }
        }
        engine::core::SceneHandle scene;
        if (root != nullptr) {
            scene = root->Owner().Scene();
        } else {
            const bool hasSkin = dynamic_cast<const AssetReferenceScene*>(skin.get()) != nullptr && skin->IsValid();
            const auto singletons = hasSkin ? nullptr : Singletons();
            if (!hasSkin && !(singletons && singletons->EntryExists<T>())) {
                throw korv::IOException("UIScreen does not exist: " + SimpleName<T>());
            }
            scene = co_await LoadSceneOf(skin, quarnel::bundler::FullTypeName<T>(), usedSkin);
        }
        HandleLoadedScene<T>(scene);
        const auto found = LoadedUIElements().find(typeid(T));
        if (found == LoadedUIElements().end() || !found->second) {
            const std::string message = "Screen of type " + quarnel::bundler::FullTypeName<T>() + " not found";
            korv::Logger::Current().LogError(message);
            throw korv::IOException(message);
        }
        element = found->second;
        RecordUsage(scene, typeid(T));
    } else {
        // Templates are authored as scenes of their own whose object of type T is the template,
        // kept inactive; each use copies it.
        const bool hasSkin = skin && skin->IsValid();
        const auto singletons = hasSkin ? nullptr : Singletons();
        if (!hasSkin && !(singletons && singletons->EntryExists<T>())) {
            throw korv::IOException("Blueprint does not exist: " + SimpleName<T>());
        }
        const engine::core::SceneHandle scene = co_await LoadSceneOf(skin, quarnel::bundler::FullTypeName<T>(), usedSkin);
        T* templ = FindIn<T>(scene);
        if (templ == nullptr) throw korv::IOException("Blueprint does not exist: " + SimpleName<T>());
        templ->Owner().SetActive(false);
        element = templ;
    }
    LoadedUIElements()[typeid(T)] = element;
    element->skinReference = usedSkin ? AssetReference<>(skin->assetGuid) : AssetReference<>();
    co_return element.Get();
}

template <class T>
korv::Task<T*> GUIProvider::LoadUI(engine::core::SceneObject* container, std::function<void(T&)> initializer,
                                   bool /*preloaded*/, bool lockScreen, std::shared_ptr<const AssetReference<>> skin) {
    // A preloaded template whose scene is loaded is taken at once by GetUI; one that reaches here
    // is not loaded yet and loads as any other (nothing in this client loads template scenes ahead).
    std::shared_ptr<LockInstance> lock = lockScreen ? ScreenController::LockScreen() : nullptr;
    ScreenController::StartLoadUI();
    const bool hadContainer = container != nullptr;
    const engine::core::ObjectRef<engine::core::SceneObject> containerRef(container);
    std::exception_ptr failure;
    T* instance = nullptr;
    try {
        const engine::core::ObjectRef<UIObject> element(co_await SharedElementLoad<T>(std::move(skin)));
        if (lock) lock->Dispose();
        if (element && !(hadContainer && !containerRef)) {
            instance = dynamic_cast<T*>(element->GetUsableCopy(containerRef.Get()));
            if (instance != nullptr && initializer) initializer(*instance);
        }
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (lock) lock->Dispose();
    ScreenController::UILoaded(false);
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
        }
        std::rethrow_exception(failure);
    }
    co_return instance;
}

template <class T>
GUIPromise<T> UIScreen<>::ShowRaw(std::function<void(T&)> initializer, std::shared_ptr<const AssetReference<>> skin) {
    return GUIProvider::GetUI<T>(
        nullptr,
        [initializer = std::move(initializer)](T& screen) {
            if (ScreenController* controller = ScreenController::Instance()) controller->Push<T>(screen, initializer);
        },
        false, true, std::move(skin));
}

template <class T, class TData>
    requires(!std::is_invocable_v<TData&, T&>)
GUIPromise<T> UIScreen<>::ShowRaw(TData data, std::shared_ptr<const AssetReference<>> skin) {
    return ShowRaw<T>([data = std::move(data)](T& screen) { static_cast<IDataView<TData>&>(screen).SetData(data); },
                      std::move(skin));
}

template <class T>
GUIPromise<T> UIBlueprint<>::ShowRaw(engine::core::SceneObject* container, std::function<void(T&)> initializer,
                                     std::shared_ptr<const AssetReference<>> skin) {
    return GUIProvider::GetUI<T>(
        container,
        [initializer = std::move(initializer)](T& copy) {
            if (initializer) initializer(copy);
            (void)static_cast<UIObject&>(copy).OnOpenCall();
        },
        true, false, std::move(skin));
}

template <class T, class TData>
    requires(!std::is_convertible_v<TData, engine::core::SceneObject*>)
GUIPromise<T> UIBlueprint<>::ShowRaw(TData data, engine::core::SceneObject* container) {
    return ShowRaw<T>(container, [data = std::move(data)](T& copy) { static_cast<IDataView<TData>&>(copy).SetData(data); });
}

template <class T>
GUIPromise<T> UIBlueprint<>::ShowRawOrUpdateExisting(engine::core::SceneObject* container,
                                                     std::function<void(T&)> initializer,
                                                     std::shared_ptr<const AssetReference<>> skin) {
    if (container != nullptr) {
        for (engine::core::SceneObject* child : container->Children()) {
            T* existing = child->Get<T>();
            if (existing == nullptr) continue;
            if (initializer) initializer(*existing);
            child->SetActive(true);  // a hidden copy shows again
            (void)static_cast<UIObject&>(*existing).OnOpenCall();
            GUIPromise<T> promise;
            promise.result = existing;
            return promise;
        }
    }
    return ShowRaw<T>(container, std::move(initializer), std::move(skin));
}

template <class TResult>
template <class T>
korv::Task<TResult> UIScreen<TResult>::ShowAndWait(std::function<void(T&)> initializer) {
    GUIPromise<T> promise = GUIProvider::GetUI<T>(nullptr, {}, false, true, {});
    T* screen = co_await promise.ShowTask();
    ScreenController* controller = ScreenController::Instance();
    if (screen == nullptr || controller == nullptr) co_return TResult{};
    controller->Push<T>(*screen, std::move(initializer));
    co_return co_await *static_cast<UIScreen<TResult>*>(screen);
}

}  // namespace tamrows::client
