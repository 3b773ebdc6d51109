// The home scene's requests besides the script's clearing of the sample's obstacles: the avatar
// moved to an unlocked cell, a scene object interacted with (a map chest opened), the home's
// respawning objects brought back, the new-player experience completed when it may be, the
// character brought home once a trip is over, a dynamite thrown at the standing obstacles of a cell,
// and the own fuel production of a scene the character is on fed and sped up.
#include <cstddef>

#include "shared/configs/catalog/game_data.h"
#include "shared/economy/inventory.h"
#include "shared/modules/expeditions/expedition.h"
#include "tools/soak/generators/fuel_slots.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/scenes_moves.h"

namespace tamrows::soak {

namespace {

using modules::Scenes;

// The stored fuel production of the scene when the character is on it, else null (the requests
// work only the production of the scene the character is on).
const configs::FuelProductionBuilding* ScenesFuelHere(const GeneratorContext& context, const configs::SceneData& scene) {
    const Scenes& scenes = Stored<Scenes>(context, "Scenes");
    if (!configs::GameItem::Equals(scenes.scene.get(), &scene)) return nullptr;
    const configs::SceneProgress* progress = scenes.FindProgress(&scene);
    return progress ? progress->fuelProduction.get() : nullptr;
}

// Fuel put into a scene's own production (one unit of a drawn fuel, or index -1: as much as the
// player holds) and its first cooling slot sped up (paid, or free once little time is left), for
// each scene of the content that has one.
void AddSceneFuelMoves(std::vector<Move>& moves) {
    for (const auto& scene : configs::GameData::All<configs::SceneData>()) {
        if (!scene || !scene->fuelProduction) continue;
        moves.push_back([scene](GeneratorContext& context) -> std::optional<Candidate> {
            const configs::FuelProductionData& data = *scene->fuelProduction;
            Scenes::AddFuel add;
            add.scene = scene;
            add.fuelIndex = context.Pick(static_cast<std::int32_t>(data.fuels.size()) + 1) - 1;
            const configs::FuelProductionBuilding* building = ScenesFuelHere(context, *scene);
            // Fuel the player lacks, or a closed slot, fails one unit; all it holds takes what fits.
            const bool takes = add.fuelIndex < 0 ||
                               (Stored<Inventory>(context, "Inventory").Enough(data.fuels[static_cast<std::size_t>(add.fuelIndex)].fuel) &&
                                FuelSlotOpen(building, data, context.now));
            return Fits(add, building && takes);
        });
        moves.push_back([scene](GeneratorContext& context) -> std::optional<Candidate> {
            Scenes::SpeedupFuel speedup;
            speedup.scene = scene;
            const configs::FuelProductionBuilding* building = ScenesFuelHere(context, *scene);
            // With no slot cooling the rules have nothing to end and the request changes nothing.
            return Fits(speedup, building && (!FuelSlotCooling(building, context.now) ||
                                              FuelSpeedupAffordable(building, Stored<Inventory>(context, "Inventory"), context.now)));
        });
    }
}

std::vector<Move> ScenesMoves() {
    std::vector<Move> moves;
    AddSceneFuelMoves(moves);
    moves.push_back([](GeneratorContext&) -> std::optional<Candidate> { return Fits(Scenes::RespawnHomeSceneObjects{}); });
    moves.push_back([](GeneratorContext&) -> std::optional<Candidate> { return Fits(Scenes::CompleteNewPlayerExperience{}); });
    const std::shared_ptr<configs::HomeSceneData> home = configs::HomeSceneData::NormalHomeScene();
    if (!home) return moves;
    const auto cells = static_cast<std::int32_t>(home->fixedClouds.clouds.size());
    if (cells > 0) {
        moves.push_back([home, cells](GeneratorContext& context) -> std::optional<Candidate> {
            Scenes::Move move;
            move.scene = home;
            move.position = CloudId{context.Pick(cells)};
            return Fits(move, AskProgress(context, *home, [&](const configs::SceneProgress& progress) { return progress.groups[move.position]; }));
        });
    }
    // Home again once a trip is over: an expedition's access node takes the character to its scene,
    // and closing the expedition leaves it there, while the home's requests need it home.
    moves.push_back([home](GeneratorContext& context) -> std::optional<Candidate> {
        const Scenes& scenes = Stored<Scenes>(context, "Scenes");
        const bool away = !configs::GameItem::Equals(scenes.scene.get(), home.get());
        return Fits(Scenes::Warp{}, away && Stored<modules::Expedition>(context, "Expedition").expeditions.Count() == 0);
    });
    AddSceneObjectMoves(moves, home);
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeScenesGenerator() { return std::make_unique<MovesGenerator>("Scenes", 5, ScenesMoves()); }

}  // namespace tamrows::soak
