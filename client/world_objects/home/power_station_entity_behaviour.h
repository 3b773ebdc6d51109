#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/kernel/local_storage.h"
#include "client/kernel/local_storage_set.h"
#include "client/world_objects/home/building_entity_behaviour.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/task.h"

namespace tamrows::configs {
class PowerStationRecipe;
}

namespace tamrows::client {

// The power station: lit (and showing the labour icon) while one of the next two power recipes not
// yet bought is affordable and its requirement met; a tap opens the power-station screen and
// refreshes once it closes. The CraftRecipes and Inventory changes keep it current. Main thread.
class PowerStationEntityBehaviour : public BuildingEntityBehaviour, public IEntityTapHandler {
public:
    // The power-station recipes the player has seen (the screen's recipe view adds to it); stored
    // as "PowerStationEntityBehaviour.KnownPowerStationRecipes".
    struct KnownPowerStationRecipes : LocalStorageData<KnownPowerStationRecipes, LocalStorageSet<korv::FileId>> {
        static constexpr std::string_view owner = "PowerStationEntityBehaviour";
        static constexpr std::string_view name = "KnownPowerStationRecipes";
    };
    static LocalStorageSet<korv::FileId>& knownSet() { return KnownPowerStationRecipes::Get(); }

    // Authored: exactly one is active, lightsObject while a recipe can be bought.
    engine::core::ObjectRef<engine::core::SceneObject> lightsObject;
    engine::core::ObjectRef<engine::core::SceneObject> baseObject;

    PowerStationEntityBehaviour() = default;
    PowerStationEntityBehaviour(const PowerStationEntityBehaviour& other)
        : BuildingEntityBehaviour(other), lightsObject(other.lightsObject), baseObject(other.baseObject) {}

    // The first two power recipes, in config order, not yet bought (none without configs).
    static std::vector<std::shared_ptr<configs::PowerStationRecipe>> CurrentRecipes();
    const std::vector<std::shared_ptr<configs::PowerStationRecipe>>& nextRecipes() const { return nextRecipes_; }
    // Some current recipe is held in full and its requirement met.
    bool affordable() const;

    void RefreshIconState();
    void UpdateRecipeList();
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return PlayerEntityBehaviour::tapPriority(); }
    korv::Task<void> TapFlow(engine::ui::PointerData* pointer);

    void OnSpawn() override;
    void OnDespawn() override;

    BOOST_DESCRIBE_CLASS(PowerStationEntityBehaviour, (BuildingEntityBehaviour), (lightsObject, baseObject), (), ())

private:
    std::vector<std::shared_ptr<configs::PowerStationRecipe>> nextRecipes_;
    korv::Subscription recipesSubscription_;
    korv::Subscription inventorySubscription_;
};

}  // namespace tamrows::client
