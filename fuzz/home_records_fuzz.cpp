// Feeds arbitrary bytes as the stored player map and production modules and as the tileable
// edit's payload, against a loaded home scene with one building of each family: reading never
// crashes and raises only the system's exceptions, every record read keeps the config of the
// scene id it is stored under, the record queries answer for any stored state, and a module that
// was read writes the same bytes again once it has been read back.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <vector>

#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/framework/extended/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/animals.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/modules/home/farm_recipes.h"
#include "shared/modules/home/fuel_recipes.h"
#include "shared/modules/home/player_map.h"
#include "shared/startup/shared_logic_registration.h"

namespace {

using tamrows::SceneId;
using tamrows::configs::testing::MakeItem;
namespace modules = tamrows::modules;

struct World {
    World() {
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        tamrows::RegisterSharedLogic();
        korv::ReflectionInitialization::Initialize();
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

template <class T>
bool TryRead(std::span<const std::uint8_t> input, T& value) {
    try {
        korv::Serialization::Deserialize(input, value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A module that was read writes the same bytes once read back.
template <class T>
void CheckStable(const T& module) {
    const std::vector<std::uint8_t> once = korv::Serialization::Serialize(module);
    T again;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(once), again);
    if (korv::Serialization::Serialize(again) != once) std::abort();
}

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
        CheckStable(map);
    }
    modules::CraftRecipes crafts;
    if (TryRead(input, crafts)) {
        for (const auto& [id, building] : crafts.recipes) {
            if (!building || !building->buildingData) std::abort();
            (void)building->queueEmpty();
            (void)building->recipes();
            building->Validate();
        }
        CheckStable(crafts);
    }
    modules::FarmRecipes farms;
    if (TryRead(input, farms)) {
        for (const auto& [id, field] : farms.recipes) {
            if (!field || !field->building) std::abort();
            field->Validate();
        }
        CheckStable(farms);
    }
    modules::FuelRecipes fuels;
    if (TryRead(input, fuels)) {
        for (const auto& [id, hearth] : fuels.recipes) {
            if (hearth) (void)hearth->GetCooldown();
        }
        CheckStable(fuels);
    }
    modules::Animals animals;
    if (TryRead(input, animals)) {
        for (const auto& [id, animal] : animals.recipes) {
            if (!animal || !animal->animal) std::abort();
            (void)animal->chargesLeft();
        }
        CheckStable(animals);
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
