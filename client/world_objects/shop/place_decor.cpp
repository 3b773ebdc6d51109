/*
 * Takes a decoration from the shop, storage, a reward or an event to a placed object in the home
 * scene. PlaceDecor first creates a temporary object, lets the player position it with the edit
 * tool, then sends the request that matches the mode and registers the object under the id it
 * sent. The scene and the object can vanish during any wait, so both are held by ObjectRef and
 * looked up again afterwards. Every path that gives up after creation passes through
 * DestroyTemporary.
 */
#include <exception>
#include <string>

#include "client/kernel/user_global.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene_home.h"
#include "client/world_objects/decor/player_non_persistent_entity_behaviour.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/home/player_entity_behaviour.h"
#include "client/world_objects/shop/shop_item.h"
#include "engine/core/object_table.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::client {

namespace {

using Mode = ShopitemNonPersistent::PlaceDecorMode;

// Has no default case, so a number cast to Mode that matches no enumerator falls through to false.
bool KnownMode(Mode mode) {
    switch (mode) {
        case Mode::Purchase:
        case Mode::FromStorage:
        case Mode::PendingReward:
        case Mode::EventEntity:
            return true;
    }
    return false;
}

// The placement request of the mode, not yet sent.
std::shared_ptr<modules::PlayerMap::SpawnNonPersistentRequest> PlacementRequest(Mode mode,
                                                                                const std::shared_ptr<configs::GameEventData>& eventData) {
    switch (mode) {
        case Mode::Purchase:
            return std::make_shared<modules::PlayerMap::PurchaseObject>();
        case Mode::FromStorage:
            return std::make_shared<modules::PlayerMap::InitEntityFromInventory>();
        case Mode::PendingReward:
            return std::make_shared<modules::PlayerMap::InitEntityFromAward>();
        case Mode::EventEntity: {
            auto request = std::make_shared<modules::PlayerMap::InitEntityFromEvent>();
            // Only this mode uses the event data; in the others the argument is ignored.
            request->eventData = eventData;
            return request;
        }
    }
    throw korv::ArgumentOutOfRangeException("mode", "Unknown placement mode " + std::to_string(static_cast<std::int32_t>(mode)) +
                                                        " (parameter 'mode')");
}

// Destroys the temporary object of a placement that did not go through.
void DestroyTemporary(const engine::core::ObjectRef<EntityController>& made) {
    // Does nothing when the reference is empty, so callers need not know whether an object was
    // created or still exists.
    if (EntityController* entity = made.Get()) engine::core::Destroy(&entity->Owner());
}

}  // namespace

// Yields true once the server has accepted the placement, and false when the player cannot pay,
// the edit ends without a result, or the scene or object disappears first. Bad arguments, a view
// without a player object and a failed request throw instead.
korv::Task<bool> ShopitemNonPersistent::PlaceDecor(GameSceneHome& scene, engine::math::Vector2 screenPos,
                                                   std::shared_ptr<configs::PlayerNonPersistentEntityData> decor, PlaceDecorMode mode,
                                                   bool captureControl, std::optional<configs::PlayerMapObjectAward> objectAward,
                                                   std::shared_ptr<configs::GameEventData> eventData) {
    // Both are checked before anything is paid, shown or sent.
    if (!KnownMode(mode)) (void)PlacementRequest(mode, eventData);
    // The null check has to come first, because the view check reads through `decor`.
    if (!decor) throw korv::ArgumentNullException("decor");
    if (!decor->view) throw korv::ArgumentException("decor", "The decoration " + decor->name() + " has no view to place");

    const engine::core::ObjectRef<GameSceneHome> home(&scene);
    // Only a purchase needs the funds check, and it runs before any object exists, so a refusal
    // leaves nothing to remove.
    if (mode == PlaceDecorMode::Purchase) {
        const bool paid = co_await UserGlobal::EnsureEnough(&decor->cost, decor.get(), true);
        if (!paid) co_return false;
    }
    GameSceneHome* target = home.Get();
    if (target == nullptr) co_return false;
    const engine::math::Vector2Int cell = DropCell(screenPos);
    PlayerNonPersistentEntityBehaviour* decoration = co_await target->CreateNonPersistentObject(*decor, cell);
    EntityController* created = decoration != nullptr ? decoration->controller() : nullptr;
    const engine::core::ObjectRef<EntityController> made(created);
    // Non-null only if both the decoration and its controller exist, so the single test below
    // covers either one missing.
    PlayerNonPersistentEntityBehaviour* behaviour = created != nullptr ? decoration : nullptr;
    if (behaviour == nullptr || home.Get() == nullptr) {
        DestroyTemporary(made);
        // A scene that went away is an ordinary cancel and yields false; with the scene still
        // there, the view itself lacks the player object, which is reported as an error.
        if (home.Get() == nullptr) co_return false;
        throw korv::InvalidOperationException("The view of " + decor->name() + " carries no player object to place");
    }
    // The object gets its cell and is activated before the edit tool takes over, so the player
    // starts from the spot where it was dropped.
    behaviour->setGridPosition(cell);
    created->Owner().SetActive(true);
    // The state a decoration shows while it is being placed (its store view); the plain decorations
    // show their default state.
    created->UpdateMainView(behaviour->GetStoreViewName(objectAward ? &*objectAward : nullptr), UpdateViewMode::Animate);
    home_detail::PlayGlobalSound(&GlobalSounds::shopPlace);

    const std::optional<EditEntityResult> result = co_await HomeObjectServices::Current().editEntityTool(*behaviour, false, captureControl);
    // Losing the object or the scene during the edit counts as a cancel, even if the tool returned
    // a result.
    if (!result || made.Get() == nullptr || home.Get() == nullptr) {
        DestroyTemporary(made);
        co_return false;
    }

    // Read after the edit rather than at the start, since the player map can change while the
    // player is positioning the object. The same id goes into the request and to
    // FinishSpawningNonPersistentObject, which keeps the server's entry and the scene object
    // matched.
    const SceneId sceneId = modules::PlayerMap::InstanceReadonly().GetNextId();
    const std::shared_ptr<modules::PlayerMap::SpawnNonPersistentRequest> request = PlacementRequest(mode, eventData);
    request->data = decor;
    request->id = sceneId;
    request->x = result->position.x;
    request->y = result->position.y;
    request->r = result->rotation;
    try {
        co_await *request;
    } catch (...) {
        // Not placed: the object must not stay in the scene unregistered.
        DestroyTemporary(made);
        // Rethrown after the cleanup, so the caller can tell a failed request from a cancelled
        // placement, which yields false.
        throw;
    }
    if (mode == PlaceDecorMode::Purchase) home_detail::PlayGlobalSound(&GlobalSounds::purchase);

    // Both references are resolved again because the request was another wait; the pointers
    // obtained before it may no longer be valid.
    GameSceneHome* placedHome = home.Get();
    EntityController* placed = made.Get();
    // Placed on the server; a scene that went meanwhile shows it at its next load.
    if (placedHome == nullptr || placed == nullptr) co_return true;
    placedHome->FinishSpawningNonPersistentObject(*placed, sceneId);
    co_return true;
}

}  // namespace tamrows::client
