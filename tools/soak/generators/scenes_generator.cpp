// The home scene's requests besides the script's clearing of the sample's obstacles: the avatar
// moved to an unlocked cell, a scene object interacted with (a map chest opened), the home's
// respawning objects brought back, the new-player experience completed when it may be, the
// character brought home once a trip is over and a dynamite thrown at the standing obstacles of a cell.
#include "shared/modules/expeditions/expedition.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/scenes_moves.h"

namespace tamrows::soak {

namespace {

using modules::Scenes;

std::vector<Move> ScenesMoves() {
    std::vector<Move> moves;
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
