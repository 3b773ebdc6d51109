// Feeds arbitrary bytes as the stored player map and production modules and as the tileable
// edit's payload, against a loaded home scene with one building of each family: reading never
// crashes and raises only the system's exceptions, every record read keeps the config of the
// scene id it is stored under, the record queries answer for any stored state, and a module that
// was read writes the same bytes again once it has been read back.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/support/module_record.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/modules/home/animals.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/modules/home/farm_recipes.h"
#include "shared/modules/home/fuel_recipes.h"
#include "shared/modules/home/player_map.h"

namespace {

using tamrows::configs::testing::MakeItem;
using tamrows::fuzzing::RequireStableWrite;
using tamrows::fuzzing::TryRead;
namespace modules = tamrows::modules;

struct World {
    World() {
        tamrows::fuzzing::StartSharedLogicQuietly();
        auto home = MakeItem<tamrows::configs::HomeSceneData>(0x100, "home");
        home->isDefault = true;
        home->entities = {nullptr, MakeItem<tamrows::configs::CraftBuildingData>(0x101, "workshop"),
                          MakeItem<tamrows::configs::FarmBuildingData>(0x102, "field"),
                          MakeItem<tamrows::configs::AnimalData>(0x103, "cow"),
                          MakeItem<tamrows::configs::FuelProductionData>(0x104, "hearth")};
        std::vector<std::shared_ptr<korv::GameItemBase>> items{home, MakeItem<tamrows::configs::TileableData>(0x105, "path")};
        for (const auto& entity : home->entities) {
            if (entity) items.push_back(entity);
        }
        configs = std::make_unique<tamrows::configs::testing::LoadedConfigs>(items);
    }
    std::unique_ptr<tamrows::configs::testing::LoadedConfigs> configs;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::span<const std::uint8_t> input(data, size);

    modules::PlayerMap map;
    if (TryRead(input, map)) {
        (void)map.GetNextId();
        for (const auto& [kind, laid] : map.tileables) {
            if (laid && laid->config != kind) std::abort();
        }
        RequireStableWrite(map);
    }
    modules::CraftRecipes crafts;
    if (TryRead(input, crafts)) {
        for (const auto& [id, building] : crafts.recipes) {
            if (!building || !building->buildingData) std::abort();
            (void)building->queueEmpty();
            (void)building->recipes();
            building->Validate();
        }
        RequireStableWrite(crafts);
    }
    modules::FarmRecipes farms;
    if (TryRead(input, farms)) {
        for (const auto& [id, field] : farms.recipes) {
            if (!field || !field->building) std::abort();
            field->Validate();
        }
        RequireStableWrite(farms);
    }
    modules::FuelRecipes fuels;
    if (TryRead(input, fuels)) {
        for (const auto& [id, hearth] : fuels.recipes) {
            if (hearth) (void)hearth->GetCooldown();
        }
        RequireStableWrite(fuels);
    }
    modules::Animals animals;
    if (TryRead(input, animals)) {
        for (const auto& [id, animal] : animals.recipes) {
            if (!animal || !animal->animal) std::abort();
            (void)animal->chargesLeft();
        }
        RequireStableWrite(animals);
    }
    modules::PlayerMap::EditTileables edit;
    if (TryRead(input, edit)) {
        for (const std::uint32_t position : edit.add) {
            if (modules::PlayerMapTileableData::Pack(modules::PlayerMapTileableData::UnpackX(position),
                                                     modules::PlayerMapTileableData::UnpackY(position)) != position) {
                std::abort();
            }
        }
    }
    return 0;
}
