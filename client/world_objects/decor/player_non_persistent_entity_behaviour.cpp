/*
 * Gives placed decorations their way back into the inventory. Attaching fills in a missing config
 * from the player map record, Store sends the object's id and destroys the object once the answer
 * arrives, and destruction takes the entity out of the home scene. Derived decorations change the
 * outcome through canStore and showCantStoreTooltip, which Store asks first.
 */
#include "client/world_objects/decor/player_non_persistent_entity_behaviour.h"

#include "client/gui/core/screen_controller.h"
#include "client/presentation/reward_icons.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/decor/decor_object_services.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::client {

std::shared_ptr<configs::PlayerNonPersistentEntityData> PlayerNonPersistentEntityBehaviour::nonPersistentData() const {
    return std::dynamic_pointer_cast<configs::PlayerNonPersistentEntityData>(data);
}

std::shared_ptr<configs::EntityData> PlayerNonPersistentEntityBehaviour::entityData() const { return nonPersistentData(); }

// For example, id -3 can be stored, while 0 and 7 cannot.
bool PlayerNonPersistentEntityBehaviour::canStore() const { return static_cast<std::int32_t>(id()) < 0; }

std::optional<std::string> PlayerNonPersistentEntityBehaviour::GetStoreViewName(const configs::PlayerMapObjectAward*) const {
    return std::nullopt;
}

korv::Task<bool> PlayerNonPersistentEntityBehaviour::Store(engine::ui::UiRect* target) {
    // Both answers count: a derived class that can store does so even with its tooltip flag set.
    if (!canStore() && showCantStoreTooltip()) {
        (void)TextTooltip::Show(std::make_shared<korv::localization::Lkey<>>(GlobalKeys::CantStoreEventActive), target, nullptr,
                                nullptr, TooltipPosition::Top);
        co_return false;
    }
    // The object may be destroyed during the co_await below, so nothing after it may use this
    // directly; the reference tells whether the object still exists.
    const engine::core::ObjectRef<PlayerNonPersistentEntityBehaviour> self(this);
    home_detail::FlowLocks locks;
    locks.screen = ScreenController::LockScreen();
    if (const auto config = nonPersistentData()) DecorObjectServices::Current().addKnownShopItem(config->itemId);
    auto request = std::make_shared<modules::PlayerMap::StoreObjectToInventory>();
    request->id = id();
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    PlayerNonPersistentEntityBehaviour* behaviour = self.Get();
    // The answer has arrived without an exception, so the result is true even though no object is
    // left to drop rewards from or destroy.
    if (behaviour == nullptr) co_return true;
    if (response) RewardIcons::SpawnRewards(*response, behaviour->Owner(), RewardSpawnAnimation::Drop);
    EntityController* entity = behaviour->controller();
    // Destroying the controller's owner removes the whole entity; the behaviour's own object is
    // the fallback without a controller. The behaviour is not used after this.
    engine::core::Destroy(entity != nullptr ? &entity->Owner() : &behaviour->Owner());
    co_return true;
}

void PlayerNonPersistentEntityBehaviour::OnAttach(GameScene& attached) {
    // A config that is already set is kept, and the record is consulted only without one.
    if (!data) {
        if (const configs::PlayerMapObject* record = playerMapData()) {
            data = configs::GameData::As<configs::PlayerNonPersistentEntityData>(record->id, false);
        }
    }
    PlayerEntityBehaviour::OnAttach(attached);
}

void PlayerNonPersistentEntityBehaviour::OnDestroying() {
    auto* home = dynamic_cast<GameSceneHome*>(scene());
    EntityController* entity = controller();
    // In a scene other than the home the cast gives null and there is no entry to remove. This
    // runs before the base teardown, while scene and controller are still at hand.
    if (home != nullptr && entity != nullptr) home->RemoveNonPersistentEntity(*entity);
    PlayerEntityBehaviour::OnDestroying();
}

}  // namespace tamrows::client
