/*
 * Keeps loaded UI objects in a cache keyed by type and gives back the scenes behind those that go
 * unused. Each use stamps the object's scene through RecordUsage, and each request runs
 * CollectionCheck, which from time to time queues Gc for the next frame. Gc compares the stamps
 * with a time limit and hands idle scenes to UnloadScene, which drops the cache entries before the
 * scene goes. The loading half turns a skin or a catalogue name into a table scene, whose screens
 * HandleLoadedScene then registers. All state is static and belongs to the current GUI context, so
 * Reset must run when that context is replaced.
 */
#include "client/gui/core/gui_provider.h"

#include <algorithm>

#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"

namespace tamrows::client {

using engine::core::SceneHandle;
using engine::core::SceneObject;

namespace {

float UnscaledNow() { return static_cast<float>(Engine::Clock().unscaledTime()); }

void RoutineGc() { GUIProvider::Gc(false); }

const Action& GcAction() {
    static const Action action = Action(&RoutineGc);
    return action;
}

// Null means the scenes module does not know the handle, which callers take as a scene made in the
// table alone.
std::shared_ptr<engine::assets::SceneInfo> InfoOf(SceneHandle scene) {
    for (const auto& info : GuiContext::Current().scenes().Loaded()) {
        if (info->handle() == scene) return info;
    }
    return nullptr;
}

// A scene the scenes module loaded counts while it is valid; a scene made in the table alone
// while it has roots.
bool SceneValid(SceneHandle scene) {
    if (const auto info = InfoOf(scene)) return info->valid();
    engine::core::ObjectTable& table = GuiContext::Current().table();
    return table.HasScene(scene) && !table.Roots(scene).empty();
}

std::string SceneName(SceneHandle scene) {
    if (const auto info = InfoOf(scene)) return info->name();
    return "scene " + std::to_string(scene.id);
}

}  // namespace

std::unordered_map<std::type_index, engine::core::ObjectRef<UIObject>>& GUIProvider::LoadedUIElements() {
    static std::unordered_map<std::type_index, engine::core::ObjectRef<UIObject>> elements;
    return elements;
}

std::vector<std::pair<SceneHandle, GUIProvider::Usage>>& GUIProvider::LastSceneUsage() {
    static std::vector<std::pair<SceneHandle, Usage>> usage;
    return usage;
}

std::vector<SceneObject*>& GUIProvider::RootSceneNodes() {
    static std::vector<SceneObject*> nodes;
    return nodes;
}

std::unordered_map<std::type_index, GUIProvider::PendingLoad>& GUIProvider::PendingLoads() {
    static std::unordered_map<std::type_index, PendingLoad> pending;
    return pending;
}

std::optional<SceneHandle> GUIProvider::LoadedCatalogueScene(const std::string& fullName) {
    const auto singletons = Singletons();
    if (!singletons || !static_cast<const quarnel::bundler::BundlerCatalogBase&>(*singletons).EntryExists(fullName)) {
        // A missing catalogue, a missing entry and a scene not loaded yet all give the same empty
        // answer, so GetUI falls through to a normal load.
        return std::nullopt;
    }
    const auto loaded = quarnel::bundler::Bundler::FindLoadedScene(singletons->GetGuid(fullName));
    if (!loaded) return std::nullopt;
    try {
        return HandleOf(*loaded);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// With the pending loads cleared, a request made after the reset starts its own load instead of
// joining an earlier one.
void GUIProvider::Reset() {
    PendingLoads().clear();
    LoadedUIElements().clear();
    LastSceneUsage().clear();
    RootSceneNodes().clear();
    nextGc = MIN_GC_INTERVAL;
}

// Null and invalid references both mean no skin, and that matches only an object held without one.
// Otherwise the asset guids decide.
bool GUIProvider::SameSkin(const AssetReference<>& held, const std::shared_ptr<const AssetReference<>>& requested) {
    const bool none = !requested || !requested->IsValid();
    if (none) return !held.IsSet();
    return held.IsSet() && held.assetGuid == requested->assetGuid;
}

bool GUIProvider::RefusedWhileQuitting(const std::string& fullName) {
    if (!Engine::Quitting()) return false;
    korv::Logger::Current().Log("[GUIProvider] The application is ending: " + fullName + " is not opened");
    return true;
}

void GUIProvider::CollectionCheck() {
    const float now = UnscaledNow();
    // The comparison is strict: with nextGc at 100, a request at 100 does nothing, while one at
    // 130 queues a collection and moves nextGc to 230.
    if (!(nextGc < now)) return;
    FrameSchedule::Get().ScheduleNextFrame(GcAction());
    nextGc = now + MIN_GC_INTERVAL;
}

void GUIProvider::RecordUsage(SceneHandle scene, std::type_index type) {
    auto& usage = LastSceneUsage();
    const auto found = std::find_if(usage.begin(), usage.end(), [scene](const auto& entry) { return entry.first == scene; });
    const Usage value{UnscaledNow(), type};
    if (found != usage.end()) {
        // The type is replaced along with the time, so a scene is later collected under the type
        // that used it last.
        found->second = value;
    } else {
        usage.emplace_back(scene, value);
    }
}

void GUIProvider::HandleLoadedScene(SceneHandle scene, const std::function<bool(UIScreen<>&)>& isT, std::type_index type) {
    auto& roots = RootSceneNodes();
    roots = GuiContext::Current().table().Roots(scene);
    for (SceneObject* root : roots) {
        for (UIScreen<>* screen : root->FindAllInChildren<UIScreen<>>(true)) {
            // A subclass of the requested type is filed under the requested type, because
            // LoadElement looks it up by that key afterwards. If several screens match, the last
            // one visited stays.
            const std::type_index key = isT(*screen) ? type : std::type_index(typeid(*screen));
            LoadedUIElements()[key] = screen;
            screen->Owner().localPosition = {};
            screen->SetVisible(false);
        }
    }
    roots.clear();
}

void GUIProvider::Gc(bool forceUnload) {
    // At time 1000 the limit is 700: a scene last used at 650 is a candidate, one used at exactly
    // 700 is not. Infinity makes every recorded time old enough.
    const float limit = forceUnload ? std::numeric_limits<float>::infinity() : UnscaledNow() - GC_TIME_UNUSED_TO_UNLOAD;
    const ScreenController* controller = ScreenController::Instance();
    std::vector<std::pair<SceneHandle, std::type_index>> noted;
    for (const auto& [scene, usage] : LastSceneUsage()) {
        if (!(usage.time < limit) || !SceneValid(scene)) continue;
        auto& roots = RootSceneNodes();
        roots = GuiContext::Current().table().Roots(scene);
        const bool inUse = std::any_of(roots.begin(), roots.end(), [controller](SceneObject* root) {
            if (root->ActiveSelf()) return true;
            const UIScreen<>* screen = root->Get<UIScreen<>>();
            // A hidden screen may still be in the stack, so an inactive root alone does not prove
            // the scene idle.
            return screen != nullptr && controller != nullptr && controller->HasInStack(*screen);
        });
        roots.clear();
        if (!inUse) noted.emplace_back(scene, usage.type);
    }
    // Unloading waits until the loop is over because UnloadScene erases from the usage list being
    // walked.
    for (const auto& [scene, type] : noted) UnloadScene(scene, type);
}

void GUIProvider::UnloadScene(SceneHandle scene, std::type_index type) {
    korv::Logger::Current().Log("Unloading scene " + SceneName(scene) + " due to GC");
    auto& usage = LastSceneUsage();
    std::erase_if(usage, [scene](const auto& entry) { return entry.first == scene; });
    // The type's object may have come from a newer scene (another skin): that one stays cached.
    const auto found = LoadedUIElements().find(type);
    if (found != LoadedUIElements().end()) {
        UIObject* element = found->second.Get();
        if (element == nullptr || element->Owner().Scene() == scene) LoadedUIElements().erase(found);
    }
    if (const auto info = InfoOf(scene)) {
        (void)GuiContext::Current().scenes().UnloadAsync(info);
    } else {
        GuiContext::Current().table().DestroyScene(scene);
    }
}

std::shared_ptr<quarnel::bundler::BundlerSingletons> GUIProvider::Singletons() {
    try {
        return quarnel::bundler::Catalog::singletons();
    } catch (const std::exception&) {
        return nullptr;
    }
}

SceneHandle GUIProvider::HandleOf(const quarnel::bundler::LoadedScene& scene) {
    engine::assets::Scenes& scenes = GuiContext::Current().scenes();
    auto info = scenes.FindByPath(scene.path);
    if (!info) info = scenes.FindByName(scene.name);
    if (!info) throw korv::IOException("Scene " + scene.name + " is not loaded");
    return info->handle();
}

// The string and the flag are held by reference across the await, so the caller must await this
// call in the same expression. Without a valid skin, the catalogue must already be known to hold
// the entry.
korv::Task<SceneHandle> GUIProvider::LoadSceneOf(const std::shared_ptr<const AssetReference<>>& skin,
                                                 const std::string& fullName, bool& usedSkin) {
    std::shared_ptr<quarnel::bundler::LoadedScene> loaded;
    if (skin && skin->IsValid()) {
        usedSkin = true;
        loaded = co_await quarnel::bundler::SceneReferences::LoadScene(AssetReferenceScene(skin->assetGuid),
                                                                       quarnel::bundler::SceneLoadMode::Additive);
    } else {
        usedSkin = false;
        loaded = co_await static_cast<const quarnel::bundler::BundlerCatalogBase&>(*Singletons()).LoadScene(fullName, quarnel::bundler::SceneLoadMode::Additive);
    }
    if (!loaded) throw korv::IOException("Scene of " + fullName + " did not load");
    co_return HandleOf(*loaded);
}

}  // namespace tamrows::client
