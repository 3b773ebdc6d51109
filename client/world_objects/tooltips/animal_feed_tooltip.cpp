/*
 * Lists animal foods with their stock over an entity and turns one button into a shortcut for the
 * first food that has run out. SetData picks the foods, builds the rows and remembers the missing
 * one in notEnoughFoodType. MakeFood later acts on that remembered stack, so it follows the counts
 * of the last SetData, not the stock at the moment of the tap.
 */
#include "client/world_objects/tooltips/animal_feed_tooltip.h"

#include <memory>
#include <vector>

#include "client/kernel/user_global.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/animals/animal_entity_behaviour.h"
#include "client/world_objects/animals/animal_food_system.h"
#include "client/world_objects/animals/animal_tooltips.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/world/production.h"

namespace tamrows::client {

GUIPromise<AnimalFeedTooltip> AnimalFeedTooltip::Show(EntityBehaviour& owner) {
    return ShowRaw<AnimalFeedTooltip>(owner, {}, {}, ShowTooltipMode::Normal);
}

void AnimalFeedTooltip::SetData(EntityBehaviour& owner) {
    if (LText* label = caption.Get()) {
        if (EntityController* entity = owner.controller()) label->SetText(entity->entityName());
    }
    std::vector<std::shared_ptr<configs::ItemData>> foods;
    // The cast alone picks the branch: an animal without a config or a food gives an empty list
    // and does not fall back to all foods.
    if (const auto* animal = dynamic_cast<const AnimalEntityBehaviour*>(&owner)) {
        if (const std::shared_ptr<configs::AnimalData> config = animal->animalData(); config && config->food) foods.push_back(config->food);
    } else if (const AnimalFoodSystem* system = AnimalFoodSystem::Instance()) {
        foods = system->allFoods;
    }
    std::vector<configs::ItemStack> stacks;
    // Reset on each fill, or a food missing last time would keep the button on after a restock.
    notEnoughFoodType = configs::ItemStack::None;
    for (const auto& food : foods) {
        if (!food || !food->AvailableAtCurrentLevel()) continue;
        const std::int32_t count = UserGlobal::InventoryCount(*food, true);
        stacks.push_back(configs::ItemStack::Item(food.get(), count));
        // With counts 3, 0, 0 the second food is kept, as the None test stops the third from
        // replacing it.
        if (count == 0 && notEnoughFoodType == configs::ItemStack::None) notEnoughFoodType = stacks.back();
    }
    foodList.SetData(stacks);
    if (engine::core::SceneObject* button = makeButton.Get()) button->SetActive(notEnoughFoodType != configs::ItemStack::None);
}

void AnimalFeedTooltip::MakeFood() {
    if (notEnoughFoodType != configs::ItemStack::None) WorldObjectServices::Current().acquireItemTutorial(notEnoughFoodType);
    Close();
}

void ShowAnimalFeedTooltip(EntityBehaviour& entity) { (void)AnimalFeedTooltip::Show(entity); }

}  // namespace tamrows::client
