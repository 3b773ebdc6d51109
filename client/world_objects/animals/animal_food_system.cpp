/*
 * Keeps one record per animal food and turns what the records reserve into one reservation for the
 * displayed counts. An inventory change is passed to the records; a record that recalculates calls
 * back into FoodChanged, which rewrites the reserved stacks, updates the reservation and then
 * notifies subscribers. Init must run first, since it builds the reservation.
 */
#include "client/world_objects/animals/animal_food_system.h"

#include <algorithm>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/economy/inventory.h"

namespace tamrows::client {

AnimalFoodSystem::~AnimalFoodSystem() { Dispose(); }

void AnimalFoodSystem::Init() {
    allFoods.clear();
    for (const auto& animal : configs::GameData::All<configs::AnimalData>()) {
        if (!animal || !animal->food) continue;
        const auto same = [&animal](const std::shared_ptr<configs::ItemData>& food) {
            return configs::GameItem::Equals(food.get(), animal->food.get());
        };
        // Two animals eating the same item add one entry, because foods are compared as game items
        // and not by pointer.
        if (std::none_of(allFoods.begin(), allFoods.end(), same)) allFoods.push_back(animal->food);
    }
    reservedFood = std::make_shared<std::vector<configs::ItemStack>>(allFoods.size(), configs::ItemStack::None);
    fake = std::make_unique<ResourceFake>(reservedFood);
    inventoryChanged_ = Inventory::Changed([this] { InventoryOnChanged(); }, "AnimalFoodSystem");
    System<AnimalFoodSystem>::Init();
}

void AnimalFoodSystem::Dispose() {
    inventoryChanged_.Reset();
    // The reservation is null when Init never ran.
    if (fake) fake->Dispose();
    // Records are shared and may outlive the system, so their raw pointer back to it is cleared.
    for (const auto& food : foods) food->Detach();
}

void AnimalFoodSystem::InventoryOnChanged() {
    // A recalculation may add nothing to the list, but copy it anyway: a handler may despawn.
    const std::vector<std::shared_ptr<AnimalFoodType>> snapshot = foods;
    for (const auto& food : snapshot) food->InventoryChanged();
}

AnimalFoodType* AnimalFoodSystem::TryGetFeed(const configs::ItemData* food) const {
    for (const auto& record : foods) {
        if (configs::GameItem::Equals(record->item.get(), food)) return record.get();
    }
    return nullptr;
}

std::shared_ptr<AnimalFoodType> AnimalFoodSystem::GetFeed(const std::shared_ptr<configs::ItemData>& food) {
    for (const auto& record : foods) {
        if (configs::GameItem::Equals(record->item.get(), food.get())) return record;
    }
    // Records are only appended, so a record keeps its index and with it its reserved stack. The
    // order is that of first request, which may differ from allFoods.
    foods.push_back(std::make_shared<AnimalFoodType>(food, this));
    return foods.back();
}

void AnimalFoodSystem::FoodChanged() {
    // A food no animal config lists (a config changed under a live animal) still gets its own
    // stack rather than writing past the reservation's end.
    if (reservedFood->size() < foods.size()) reservedFood->resize(foods.size(), configs::ItemStack::None);
    for (std::size_t i = 0; i < foods.size(); ++i) {
        (*reservedFood)[i] = configs::ItemStack::Item(foods[i]->item.get(), foods[i]->foodReserved);
    }
    // The reservation is updated before the event, so handlers that read counts see the new
    // amounts.
    if (fake) fake->Update(reservedFood);
    foodChanged.Invoke();
}

}  // namespace tamrows::client
