/*
 * Builds the world the animal tests run in: item and animal configs, a profile with the Animals
 * module, and the food system singleton. The constructor loads the configs and creates the food
 * system, and the destructor undoes the global parts so that the next test starts anew. Animal
 * then adds a producing animal with its record, config binding and ownership, and SetCount drives
 * the food logic through inventory changes.
 */
#include "client/world_objects/animals/tests/support/animal_world.h"

#include "client/kernel/user_global.h"
#include "client/world/entity/entity_controller.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/profile/icon.h"

namespace tamrows::client::testing {

std::shared_ptr<configs::ItemData> AnimalWorld::Item(std::int32_t id, const std::string& name) {
    auto item = configs::testing::MakeItem<configs::ItemData>(id, name);
    item->icon = std::make_shared<Icon>();
    return item;
}

std::shared_ptr<configs::AnimalData> AnimalWorld::Kind(std::int32_t id, const std::string& name, std::shared_ptr<configs::ItemData> food) {
    auto kind = configs::testing::MakeItem<configs::AnimalData>(id, name);
    kind->food = std::move(food);
    kind->recipeDuration = korv::Duration(kDuration);
    kind->recipeCharges = 5;
    kind->queueCount = 3;
    kind->recipeRewards = {configs::ItemStack::Money(7)};
    configs::AnimalInstanceData first;
    // Runs while the member initialisers of cow, sheep and goat are evaluated, so brush has to
    // stay declared before them.
    first.resetCost = configs::ItemStack::Item(brush.get(), 2);
    configs::AnimalInstanceData second;
    second.resetCost = configs::ItemStack::Item(brush.get(), 4);
    kind->perInstanceData = {first, second};
    kind->noChargesIcon = std::make_shared<Icon>();
    kind->noFoodIcon = std::make_shared<Icon>();
    kind->readyIcon = std::make_shared<Icon>();
    return kind;
}

AnimalWorld::AnimalWorld() {
    profile.Add(animals);
    world.configs->Reload({world.home, world.lagoon, grain, hay, brush, cow, sheep, goat});
    AnimalFoodSystem::CreateSystem();
    // Init comes after the module is in the profile and the configs are loaded.
    AnimalFoodSystem::Instance()->Init();
    // The test process never dispatches the shared initialisation, whose count (0) would read as a
    // shortage check already in progress and refuse every price.
    UserGlobal::EnsureEnoughInProgress = -1;
}

AnimalWorld::~AnimalWorld() {
    // Puts back the undispatched value, since the counter is static and outlives this world.
    UserGlobal::EnsureEnoughInProgress = 0;
    AnimalFoodSystem::Instance()->Dispose();
}

AnimalEntityBehaviour& AnimalWorld::Animal(std::int32_t id, std::int64_t startedAgo, std::int32_t count, bool settle,
                                           std::shared_ptr<configs::AnimalData> kind, engine::math::Vector2Int cell) {
    if (!kind) kind = cow;
    // The record binds its config from the home scene's entity list by the scene id.
    if (world.home->entities.size() <= static_cast<std::size_t>(id)) world.home->entities.resize(static_cast<std::size_t>(id) + 1);
    world.home->entities[static_cast<std::size_t>(id)] = kind;
    auto record = std::make_shared<modules::AnimalEntity>();
    record->animal = kind;
    record->start = korv::Timestamp(static_cast<std::int32_t>(clock.now - startedAgo));
    record->count = count;
    // Record and ownership are both in place before AttachEntity, because the animal spawns during
    // the attachment, before a frame has run.
    animals.recipes.Set(static_cast<SceneId>(id), record);
    EntityController& entity = Entity(kind->assetName, id);
    auto& animal = entity.Owner().Add<AnimalEntityBehaviour>();
    animal.data = kind;
    Own(id, cell);
    home->AttachEntity(&entity);
    entity.Owner().SetActive(true);
    if (settle) Frames(1);
    return animal;
}

// Applies just the difference to the held count: going from 1 to 4 adds 3. An equal count changes
// nothing but is still announced, which lets a test check that a repeated count is ignored.
void AnimalWorld::SetCount(const std::shared_ptr<configs::ItemData>& item, std::int32_t count) {
    const std::int32_t held = profile.inventory.ItemCount(item->itemId);
    if (count > held) {
        profile.inventory.RawAdd(item, count - held);
    } else if (count < held) {
        profile.inventory.RawSubtract(item, held - count);
    }
    profile.inventory.NotifyChanges();
}

}  // namespace tamrows::client::testing
