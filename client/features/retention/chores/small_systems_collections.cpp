/*
 * Keeps a registry of collections, makes the one that matches the current scene's expedition
 * active, and passes its changes on to the HUD. Expeditions and the home screen come in through
 * the callbacks that InstallCollectionServices stores; each looks up SmallSystems::Instance() when
 * it is called, so it follows a re-initialisation. Adding, removing and scene changes go through
 * SetActiveCollection, which moves the single change subscription, and then through
 * RaiseCollectionsChanged. The registry holds raw pointers, so a collection must be removed before
 * it is destroyed.
 */
#include "client/features/retention/chores/small_systems.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "client/features/expeditions/behaviours/collection_behaviour.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/screens/home/common/home_services.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// The expedition of the current scene; none without a profile or outside an expedition's scene.
const configs::ExpeditionData* CollectionsCurrentExpedition() {
    if (korv::Profile::current() == nullptr) return nullptr;
    // Callers here only compare this pointer with another; they never read through it.
    return modules::Scenes::InstanceReadonly().GetCurrentSceneExpedition().get();
}

// Two nulls compare equal, so a collection without an expedition matches a scene without one.
bool CollectionsOfCurrentScene(const ICollectionBehaviour& collection) {
    return collection.expedition() == CollectionsCurrentExpedition();
}

// What the HUD's listeners hear: the changes of whichever instance is current, so a HUD that
// stays open across a re-initialisation keeps hearing them.
korv::Event<bool>& CollectionsHudListeners() {
    static korv::Event<bool> listeners;
    return listeners;
}

// The collection icon's sprite once it is loaded; none while it loads or without an icon.
std::shared_ptr<engine::render::Sprite> CollectionsIconSprite(const std::shared_ptr<Icon>& icon) {
    if (!Icon::References(icon)) return nullptr;
    korv::Task<std::shared_ptr<engine::render::Sprite>> load = SpriteReference(icon->assetGuid).Load(true);
    // The load is polled, not awaited: a pending or failed one gives no sprite, and GetResult runs
    // only on a finished, successful task.
    if (!load.IsCompleted() || load.IsFaulted()) return nullptr;
    return load.GetResult();
}

// Whether the collection is still registered with the current instance.
bool CollectionsStillListed(const ICollectionBehaviour* collection) {
    // Compares addresses without touching the collection, since a stored click handler may hold
    // the pointer after it was removed.
    const SmallSystems* systems = SmallSystems::Instance();
    return systems != nullptr &&
           std::find(systems->collections.begin(), systems->collections.end(), collection) != systems->collections.end();
}

}  // namespace

void SmallSystems::AddCollection(ICollectionBehaviour& collection) {
    if (std::find(collections.begin(), collections.end(), &collection) == collections.end()) collections.push_back(&collection);
    // A collection already listed is not added twice but can still become active here. While
    // another is active, the new one is only listed and nobody is notified.
    if (_activeCollection == nullptr && CollectionsOfCurrentScene(collection)) {
        SetActiveCollection(&collection);
        RaiseCollectionsChanged(false);
    }
}

void SmallSystems::RemoveCollection(ICollectionBehaviour& collection) {
    const auto found = std::find(collections.begin(), collections.end(), &collection);
    if (found == collections.end()) return;
    // Erased before the search below, which would otherwise pick it again. With A and B both of
    // this scene and A active, removing A makes B active and listeners hear one change.
    collections.erase(found);
    if (_activeCollection != &collection) return;
    SetActiveCollection(nullptr);
    SearchActiveCollection();
    RaiseCollectionsChanged(false);
}

void SmallSystems::SceneChanged(GameScene*) {
    // The scene argument is unused: the match is made against Scenes, which must already report
    // the new scene.
    if (_activeCollection != nullptr && CollectionsOfCurrentScene(*_activeCollection)) return;
    SearchActiveCollection();
    RaiseCollectionsChanged(false);
}

void SmallSystems::SearchActiveCollection() {
    SetActiveCollection(nullptr);
    const configs::ExpeditionData* expedition = CollectionsCurrentExpedition();
    // The earliest registered match wins; without one the active collection stays null.
    for (ICollectionBehaviour* collection : collections) {
        if (collection->expedition() == expedition) {
            SetActiveCollection(collection);
            return;
        }
    }
}

void SmallSystems::SetActiveCollection(ICollectionBehaviour* collection) {
    if (collection == _activeCollection) return;
    // The old subscription ends before the pointer moves, so the previous collection can no longer
    // raise changes. Callers notify listeners themselves.
    activeCollectionChanged_.Reset();
    _activeCollection = collection;
    if (collection != nullptr) {
        activeCollectionChanged_ = collection->changed().Subscribe([this](bool notify) { RaiseCollectionsChanged(notify); },
                                                                   "SmallSystems.collectionsChanged");
    }
}

void SmallSystems::RaiseCollectionsChanged(bool notify) {
    collectionsChanged.Invoke(notify);
    // An instance that is no longer current still reaches its own listeners, but not the HUD's.
    if (SmallSystems::Instance() == this) CollectionsHudListeners().Invoke(notify);
}

void SmallSystems::InstallCollectionServices() {
    ExpeditionServices& expeditions = ExpeditionServices::Current();
    expeditions.addCollection = [](ICollectionBehaviour& collection) {
        if (SmallSystems* systems = SmallSystems::Instance()) systems->AddCollection(collection);
    };
    expeditions.removeCollection = [](ICollectionBehaviour& collection) {
        if (SmallSystems* systems = SmallSystems::Instance()) systems->RemoveCollection(collection);
    };
    HomeServices& home = HomeServices::Current();
    home.activeCollection = []() -> std::optional<HomeActiveCollection> {
        const SmallSystems* systems = SmallSystems::Instance();
        ICollectionBehaviour* collection = systems != nullptr ? systems->activeCollection() : nullptr;
        if (collection == nullptr) return std::nullopt;
        HomeActiveCollection shown;
        // Icon, canComplete and finish time are a snapshot of this call, so the HUD has to ask
        // again after a change.
        shown.icon = CollectionsIconSprite(collection->icon());
        shown.canComplete = collection->CanComplete();
        if (const korv::Timestamp finish = collection->finishTime(); finish != korv::Timestamp::Null) shown.finishTime = finish;
        // A tap that comes after the collection left the registry does nothing.
        shown.onClick = [collection] {
            if (CollectionsStillListed(collection)) collection->OnClick();
        };
        return shown;
    };
    home.onCollectionsChanged = [](std::function<void(bool)> listener) -> std::shared_ptr<void> {
        // The returned handle owns the subscription; the listener's owner has to keep it.
        return std::make_shared<korv::Subscription>(CollectionsHudListeners().Subscribe(std::move(listener), "HUD collections"));
    };
}

}  // namespace tamrows::client
