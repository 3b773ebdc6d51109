#pragma once

#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/world/game_scene_home.h"
#include "client/world_objects/home/player_entity_behaviour.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/task.h"

namespace tamrows::configs {
class PlayerNonPersistentEntityData;
struct PlayerMapObjectAward;
}

namespace tamrows::client {

// An object the editing tool can put back into the inventory: its store button is shown in
// regular editing while canStore or showCantStoreTooltip is true. Main thread.
class IStorableEntity : public IEntityBehaviourHandler {
public:
    // Stores the object; `target` is the store button's rectangle (the cannot-store tooltip opens
    // above it). True when the object went into the inventory.
    virtual korv::Task<bool> Store(engine::ui::UiRect* target) = 0;
    virtual bool canStore() const = 0;
    // Whether a store button that cannot store shows the cannot-store tooltip instead.
    virtual bool showCantStoreTooltip() const = 0;
};

// The base of the decorations: player objects created at run time under negative scene ids that
// the player can put back into the inventory. Objects authored in the scene (non-negative ids)
// cannot be stored. When destroyed in the home scene, its id leaves the scene's entity table.
// Main thread.
class PlayerNonPersistentEntityBehaviour : public PlayerEntityBehaviour, public IStorableEntity, public INonPersistentGridObject {
public:
    PlayerNonPersistentEntityBehaviour() = default;
    PlayerNonPersistentEntityBehaviour(const PlayerNonPersistentEntityBehaviour& other) : PlayerEntityBehaviour(other) {}

    // The config as a decoration's config, or null.
    std::shared_ptr<configs::PlayerNonPersistentEntityData> nonPersistentData() const;
    std::shared_ptr<configs::EntityData> entityData() const override;
    std::string autoFolder() const override { return "PlayerNonPersistent"; }

    // The store button: with canStore false and the tooltip flag set, the cannot-store tooltip
    // above `target` and false, nothing sent. Otherwise, under the screen lock: the config is
    // marked as seen in the shop, PlayerMap.StoreObjectToInventory, the returned stacks dropped
    // from the object as reward icons, the object destroyed; true. A refusal releases the lock
    // and propagates; the object stays.
    korv::Task<bool> Store(engine::ui::UiRect* target) override;
    // The scene id is negative (placed by the player).
    bool canStore() const override;
    bool showCantStoreTooltip() const override { return false; }
    // The view state shown while the object is being placed from the shop, storage, an award
    // (`objectAward`, or null) or an event; none here (the default state).
    virtual std::optional<std::string> GetStoreViewName(const configs::PlayerMapObjectAward* objectAward) const;

    // The cell the home scene creates the object at (before it is registered).
    void SetCreatedGridPosition(engine::math::Vector2Int cell) override { setGridPosition(cell); }
    PlayerNonPersistentEntityBehaviour& placedBehaviour() override { return *this; }
    EntityController* placedController() override { return controller(); }
    // A placed object without a config takes the config of its PlayerMap record.
    void OnAttach(GameScene& scene) override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(PlayerNonPersistentEntityBehaviour, (PlayerEntityBehaviour), (), (), ())
};

}  // namespace tamrows::client
