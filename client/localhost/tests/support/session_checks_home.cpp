// The scripted session's end state: the home's buildings and production.
#include "client/localhost/tests/support/session_checks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/animals.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/modules/home/farm_recipes.h"
#include "shared/modules/home/fuel_recipes.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::client::localhost_testing {
namespace {

// The stored production record of the building at the scene id (a default one, failing, without it).
template <class TModule, class TRecord>
TRecord Record(const korv::ProfileData& stored, const char* module, std::int32_t id) {
    const auto production = korv::Serialization::Deserialize<TModule>(*stored[module]);
    std::shared_ptr<TRecord> record;
    EXPECT_TRUE(production.recipes.TryGetValue(SceneId{id}, record) && record) << module << " " << id;
    return record ? *record : TRecord{};
}

}  // namespace

void CheckHomeProduction(const korv::ProfileData& stored) {
    // The home's production: the initial buildings owned from the login, the fountain bought
    // under the first free id (the start profile's objects hold -1 to -10) and moved, the path laid at packed positions (x in the high half),
    // the field harvested empty, the workshop's queue collected, the fireplace's first slot closed
    // for its cooldown, the goat counting one collection and the fox waiting for its cooldown.
    modules::PlayerMap map;
    korv::Serialization::Deserialize(*stored["PlayerMap"], map);
    // The farm row (four fields and the flower bed, 45 to 49) is owned from the login too.
    for (const std::int32_t id : {7, 8, 9, 10, 45, 46, 47, 48, 49}) EXPECT_NE(map.Find(SceneId{id}), nullptr) << id;
    const configs::PlayerMapObject* fountain = map.Find(SceneId{-11});
    ASSERT_NE(fountain, nullptr);
    EXPECT_EQ(fountain->id, static_cast<korv::ItemId>(12301));
    EXPECT_EQ(std::pair(fountain->x, fountain->y), std::pair(4, 7));
    const auto path = configs::GameData::Get<configs::TileableData>(static_cast<korv::ItemId>(12302));
    EXPECT_EQ(map.TileablePositionCount(*path), 3);
    EXPECT_FALSE(map.fox->timer.IsNull());
    const auto workshop = Record<modules::CraftRecipes, modules::CraftBuilding>(stored, "CraftRecipes", 7);
    EXPECT_TRUE(workshop.queueEmpty());
    EXPECT_FALSE(workshop.laborReserved);
    EXPECT_TRUE((Record<modules::FarmRecipes, modules::FarmBuilding>(stored, "FarmRecipes", 8).empty()));
    const auto fireplace = Record<modules::FuelRecipes, configs::FuelProductionBuilding>(stored, "FuelRecipes", 9);
    ASSERT_EQ(fireplace.cooldown.size(), 3u);
    EXPECT_FALSE(fireplace.cooldown[0].IsNull());
    EXPECT_EQ(fireplace.slot, 1);
    EXPECT_EQ((Record<modules::Animals, modules::AnimalEntity>(stored, "Animals", 10).count), 1);
}

}  // namespace tamrows::client::localhost_testing
