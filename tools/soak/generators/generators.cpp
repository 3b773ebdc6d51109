#include <memory>

#include "tools/soak/generators/generator.h"
#include "tools/soak/generators/inventory_generator.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/script_generator.h"

namespace tamrows::soak {

namespace {

// The registration table: one generator per module with requests, in a fixed order (the order
// draws follow, so it is part of every seed's stream).
using MakeGenerator = std::unique_ptr<ModuleGenerator> (*)();
constexpr MakeGenerator kModuleGenerators[] = {
    &MakePlayerMapGenerator,     &MakeCraftRecipesGenerator, &MakeAnimalsGenerator,  &MakeOrderboardGenerator,
    &MakeTraderGenerator,        &MakePlaneGenerator,        &MakeExpeditionGenerator, &MakeTamrowerBonusGenerator,
    &MakeRelationsGenerator,     &MakePassportGenerator,     &MakeSeasonPassGenerator, &MakeGachaGenerator,
    &MakeFriendsGenerator,       &MakeOffersGenerator,       &MakeAdvertisementGenerator, &MakeGameEventsGenerator,
    &MakeRatingsGenerator,       &MakeMailboxGenerator,      &MakeScenesGenerator,     &MakeComebackBonusGenerator,
    &MakeFuelRecipesGenerator,
};

}  // namespace

std::vector<std::unique_ptr<ModuleGenerator>> MakeGenerators(const std::string& deviceId) {
    std::vector<std::unique_ptr<ModuleGenerator>> generators;
    generators.push_back(std::make_unique<InventoryGenerator>());
    for (const MakeGenerator make : kModuleGenerators) generators.push_back(make());
    for (ScriptGenerator& script : ScriptGenerator::FromScript(deviceId)) {
        // The inventory's requests of the script are among those of its own generator.
        if (script.module() == "Inventory") continue;
        generators.push_back(std::make_unique<ScriptGenerator>(std::move(script)));
    }
    return generators;
}

}  // namespace tamrows::soak
