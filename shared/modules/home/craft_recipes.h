#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_collection.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/live/expeditions/craft_recipes_facts.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/modules/home/recipe_module.h"
#include "shared/profile/bit_array.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

class CraftRecipes;

// One craft building's production: a queue of recipes (slot 0 in production), one extra recipe
// while the queue advantage is available, the start of slot 0 and the workforce it holds.
class CraftBuilding : public RecipeBuilding {
public:
    // Recipe file ids of the building's collection; None marks an empty slot. Filled slots form
    // an unbroken run from slot 0; the length is the building's number of slots.
    std::vector<korv::FileId> queue;
    korv::FileId additionalSlot = korv::FileId::None;
    // When slot 0 started; the null time makes it count as finished.
    korv::Timestamp start;
    // The building's config, bound from the scene id; not stored.
    std::shared_ptr<configs::CraftBuildingData> buildingData;
    // The building holds its config's labor while it has work.
    bool laborReserved = false;

    // Slot 0 is empty.
    bool queueEmpty() const { return queue.empty() || queue.front() == korv::FileId::None; }
    // start + the slot-0 recipe's duration; the null time when empty.
    korv::Timestamp firstFinishTime() const;
    // Slot 0 is filled and its finish time has passed.
    bool anyFinished() const;
    // The recipe collection in force for the building (a running new-player experience may
    // override it); null without a config.
    std::shared_ptr<configs::RecipeCollection> recipes() const;

    // Binds the config found at the scene id and gives a record without queue its initial slots.
    void SetKey(const SceneId& key, bool& valid) override;
    // Closes up empty slots and drops recipes the collection no longer has; an empty queue holds
    // no workforce.
    void Validate() override;

    // Queues a recipe of the building's collection in the first empty slot (or the additional
    // slot), reserving or buying the workforce and paying the recipe; an instant craft counts as
    // finished at once. Null when the recipe is not the building's. Inside a request.
    std::shared_ptr<configs::RecipeData> AddToQueue(CraftRecipes& module, const configs::RecipeData& recipe, bool paidLabor,
                                                    bool isInstant);
    // Collects slot 0 (sped up with `cash` when unfinished), starts the next recipe and moves the
    // queue up; an emptied queue frees the workforce. Inside a request.
    std::shared_ptr<configs::RecipeData> Collect(CraftRecipes& module, std::int32_t cash);
    // Buys one more slot ("Slot limit reached" past the config's prices); the additional-slot
    // recipe moves into it. Inside a request.
    void UpgradeQueue();
    // Moves the filled slots after slot 0 one place forward and the additional-slot recipe into
    // the freed end; answers whether any recipe moved up.
    bool ShiftQueue();

    BOOST_DESCRIBE_CLASS(CraftBuilding, (), (queue, additionalSlot, start, buildingData, laborReserved), (), ())
};

namespace detail {

// The craft facts whose names are also persisted fields of the module (`maxLabor`,
// `mansionStage`): implemented here and forwarded, since the module's fields hide these names.
class CraftRecipesFactsNames : public configs::ICraftRecipesFacts {
public:
    std::int32_t maxLabor() const final { return LaborCapacity(); }
    korv::FileId mansionStage() const final { return CurrentMansionStage(); }

protected:
    virtual std::int32_t LaborCapacity() const = 0;
    virtual korv::FileId CurrentMansionStage() const = 0;
};

}  // namespace detail

using CraftRecipesBase = RecipeModule<CraftRecipes, configs::CraftBuildingData, CraftBuilding>;

// Per craft building kind, one bit per recipe crafted there at least once.
class InstantCraftsCollection : public configs::ItemCollection<configs::CraftBuildingData, std::shared_ptr<FileIdBitArray>> {};

// The craft buildings of the home, the workforce, the power station's completed recipes and the
// mansion restoration. A profile module: changed only inside its requests and validation.
class CraftRecipes : public CraftRecipesBase, public detail::CraftRecipesFactsNames {
public:
    // Workforce in use: the labor of the buildings holding a reservation.
    std::int32_t labor = 0;
    // Workforce available: the power station's base labor plus its completed recipes' bonuses.
    std::int32_t maxLabor = 0;
    // The last completed mansion restoration stage; None for none.
    korv::FileId mansionStage = korv::FileId::None;
    // The next step within the next stage.
    std::int32_t mansionStageStep = 0;
    FileIdBitArray powerRecipes;
    InstantCraftsCollection instantCrafts;

    // The next mansion restoration step: its stage, the step and its index; all none when every
    // stage is done or nothing is loaded.
    struct MansionStep {
        std::shared_ptr<configs::MansionRestorationStage> stage;
        const configs::MansionRestorationStep* step = nullptr;
        std::int32_t index = -1;
    };
    MansionStep GetNextMansionStep() const;
    // True when the recipe has never been crafted in that building kind.
    bool IsCraftInstant(const configs::CraftBuildingData& craft, const configs::RecipeData& recipe) const;

    // The records' validation, then the workforce recomputed from the reservations and the
    // completed power-station recipes.
    void Validate() override;

    std::vector<configs::CraftQueueFacts> craftBuildings() const override;
    std::vector<std::shared_ptr<configs::RecipeData>> TakeQueuedRecipes(const std::function<bool(const configs::RecipeData&)>& selected,
                                                                        korv::Timestamp slotZeroStart) override;

    // Queues a recipe; its first craft in the building kind is instant.
    class AddToQueue : public Request<> {
    public:
        SceneId building = SceneId::None;
        std::shared_ptr<configs::RecipeData> recipe;
        bool paidLabor = false;
        void Process(CraftRecipes& module) override;
        BOOST_DESCRIBE_CLASS(AddToQueue, (Request<>), (building, recipe, paidLabor), (), ())
    };
    // Collects one recipe for cash, or every finished one in queue order without.
    class Collect : public Request<Inventory::RewardsResponse> {
    public:
        SceneId building = SceneId::None;
        std::int32_t cash = 0;
        void Process(CraftRecipes& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(Collect, (Request<Inventory::RewardsResponse>), (building, cash), (), ())
    };
    // Buys a queue slot.
    class UpgradeQueue : public Request<> {
    public:
        SceneId building = SceneId::None;
        void Process(CraftRecipes& module) override;
        BOOST_DESCRIBE_CLASS(UpgradeQueue, (Request<>), (building), (), ())
    };
    // Performs the next mansion restoration step.
    class UpgradeMansion : public Request<Inventory::RewardsResponse> {
    public:
        void Process(CraftRecipes& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(UpgradeMansion, (Request<Inventory::RewardsResponse>), (), (), ())
    };
    // Completes a power-station recipe once, raising the workforce.
    class CompletePowerStationRecipe : public Request<> {
    public:
        std::shared_ptr<configs::PowerStationRecipe> recipe;
        void Process(CraftRecipes& module) override;
        BOOST_DESCRIBE_CLASS(CompletePowerStationRecipe, (Request<>), (recipe), (), ())
    };

    BOOST_DESCRIBE_CLASS(CraftRecipes, (CraftRecipesBase),
                         (labor, maxLabor, mansionStage, mansionStageStep, powerRecipes, instantCrafts), (), ())

protected:
    std::int32_t LaborCapacity() const override { return maxLabor; }
    korv::FileId CurrentMansionStage() const override { return mansionStage; }
};

}  // namespace tamrows::modules

template <>
struct korv::SerializationTraits<tamrows::modules::CraftBuilding> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto notSerialized = korv::Members("buildingData");
};
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::CraftRecipes)
#define TAMROWS_CRAFT_RECIPES_TRAITS(Name) KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::CraftRecipes::Name)
TAMROWS_CRAFT_RECIPES_TRAITS(AddToQueue)
TAMROWS_CRAFT_RECIPES_TRAITS(Collect)
TAMROWS_CRAFT_RECIPES_TRAITS(UpgradeQueue)
TAMROWS_CRAFT_RECIPES_TRAITS(UpgradeMansion)
TAMROWS_CRAFT_RECIPES_TRAITS(CompletePowerStationRecipe)
#undef TAMROWS_CRAFT_RECIPES_TRAITS

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::CraftBuilding)
KORV_EXTERN_SERIALIZER(tamrows::modules::CraftRecipes)
KORV_EXTERN_SERIALIZER(tamrows::modules::CraftRecipes::AddToQueue)
KORV_EXTERN_SERIALIZER(tamrows::modules::CraftRecipes::Collect)
KORV_EXTERN_SERIALIZER(tamrows::modules::CraftRecipes::CompletePowerStationRecipe)
KORV_EXTERN_SERIALIZER(tamrows::modules::CraftRecipes::UpgradeMansion)
KORV_EXTERN_SERIALIZER(tamrows::modules::CraftRecipes::UpgradeQueue)
