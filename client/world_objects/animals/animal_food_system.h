#pragma once

#include <memory>
#include <vector>

#include "client/kernel/resource_fake_system.h"
#include "client/world_objects/animals/animal_food_type.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/event.h"
#include "shared/profile/system.h"

namespace tamrows::configs {
class ItemData;
}

namespace tamrows::client {

// The animals' food, shared: one AnimalFoodType per food item, created when the first animal
// eating it spawns, and one reservation over every food so the displayed counts leave out what the
// client's simulation counts as eaten. A client system, made anew on every initialisation. Main
// thread.
class AnimalFoodSystem : public System<AnimalFoodSystem> {
public:
    AnimalFoodSystem() = default;
    ~AnimalFoodSystem() override;

    // Lists the distinct foods of the animal configs (config order, first kept), makes the
    // reservation over one empty stack per food and subscribes to the Inventory module's changes;
    // then the base set-up.
    void Init() override;
    // Ends the subscription and the reservation; the food records stop reporting here.
    void Dispose() override;

    // Each food record whose count changed recalculates.
    void InventoryOnChanged();
    // The record of the food, or null (linear search).
    AnimalFoodType* TryGetFeed(const configs::ItemData* food) const;
    // The record of the food, made and appended when missing.
    std::shared_ptr<AnimalFoodType> GetFeed(const std::shared_ptr<configs::ItemData>& food);
    // Copies every record's reservation into the reserved stacks (record i into stack i), updates
    // the reservation and raises foodChanged.
    void FoodChanged();

    std::vector<std::shared_ptr<configs::ItemData>> allFoods;
    // The reservation's stacks, one per food.
    ReservedStacks reservedFood = std::make_shared<std::vector<configs::ItemStack>>();
    std::unique_ptr<ResourceFake> fake;
    std::vector<std::shared_ptr<AnimalFoodType>> foods;
    // Raised after every recalculation.
    korv::Event<> foodChanged;

private:
    korv::Subscription inventoryChanged_;
};

}  // namespace tamrows::client
