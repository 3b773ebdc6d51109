#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/world_objects/animals/animal_entity_behaviour.h"
#include "client/world_objects/animals/animal_food_system.h"
#include "client/world_objects/home/tests/support/home_object_world.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/modules/home/animals.h"

namespace tamrows::client::testing {

// The home world with the Animals module, the loaded animal configs and the food system: a cow and
// a sheep eating grain, a goat eating hay (productions of 100 seconds, 5 charges, 3 waiting at
// most; a recharge costs brushes, priced for up to one active animal of a kind). Food counts are
// set by hand and announced as an Inventory change.
class AnimalWorld : public HomeObjectWorld {
public:
    static constexpr std::int64_t kDuration = 100;

    AnimalWorld();
    ~AnimalWorld();

    // An animal of `kind` under scene id `id`, its record producing from `startedAgo` seconds
    // before now with `count` charges used, owned at `cell`; attached, without running a frame
    // when `settle` is false (otherwise one frame, so the food record has recalculated).
    AnimalEntityBehaviour& Animal(std::int32_t id, std::int64_t startedAgo, std::int32_t count = 0, bool settle = true,
                                  std::shared_ptr<configs::AnimalData> kind = nullptr, engine::math::Vector2Int cell = {5, 5});
    // Sets the held count of the item and announces the Inventory change.
    void SetCount(const std::shared_ptr<configs::ItemData>& item, std::int32_t count);
    // The food record of grain (null before an animal eating it spawned).
    AnimalFoodType* Grain() const { return AnimalFoodSystem::Instance()->TryGetFeed(grain.get()); }
    korv::Timestamp At(std::int64_t fromNow) const { return korv::Timestamp(static_cast<std::int32_t>(clock.now + fromNow)); }

    modules::Animals animals;
    std::shared_ptr<configs::ItemData> grain = Item(0x7001, "Grain");
    std::shared_ptr<configs::ItemData> hay = Item(0x7002, "Hay");
    std::shared_ptr<configs::ItemData> brush = Item(0x7003, "Brush");
    std::shared_ptr<configs::AnimalData> cow = Kind(0x7010, "Cow", grain);
    std::shared_ptr<configs::AnimalData> sheep = Kind(0x7011, "Sheep", grain);
    std::shared_ptr<configs::AnimalData> goat = Kind(0x7012, "Goat", hay);

private:
    static std::shared_ptr<configs::ItemData> Item(std::int32_t id, const std::string& name);
    std::shared_ptr<configs::AnimalData> Kind(std::int32_t id, const std::string& name, std::shared_ptr<configs::ItemData> food);
};

}  // namespace tamrows::client::testing
