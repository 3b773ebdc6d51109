// The home scene's requests besides clearing (local play's script clears the sample's
// obstacles): the avatar moved to an unlocked cell, a scene object interacted with (a map chest
// opened), the home's respawning objects brought back and the new-player experience completed
// when it may be.
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/expeditions/scene_object_token.h"
#include "shared/modules/home/scenes.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::Scenes;

// An object of the home scene that answers an interaction, and its cell.
struct Interactable {
    SceneId id;
    CloudId cell;
};

std::vector<Interactable> Interactables(const configs::HomeSceneData& home) {
    std::vector<Interactable> found;
    for (std::size_t cell = 0; cell < home.fixedClouds.clouds.size(); ++cell) {
        for (const SceneId id : home.fixedClouds.clouds[cell].objects) {
            const auto entity = home.GetEntityData<configs::GameItem>(static_cast<std::int32_t>(id));
            if (dynamic_cast<const configs::ISimpleSceneInteractableEntity*>(entity.get()))
                found.push_back(Interactable{id, CloudId{static_cast<std::int32_t>(cell)}});
        }
    }
    return found;
}

// What `ask` answers of the stored progress of the scene (of an empty progress before the player
// has one).
template <class TAsk>
bool AskProgress(const GeneratorContext& context, const configs::SceneData& scene, TAsk ask) {
    const Scenes& scenes = Stored<Scenes>(context, "Scenes");
    if (const configs::SceneProgress* progress = scenes.FindProgress(&scene)) return ask(*progress);
    return ask(configs::SceneProgress{});
}

std::vector<Move> Moves() {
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
    const std::vector<Interactable> interactables = Interactables(*home);
    if (!interactables.empty()) {
        moves.push_back([home, interactables](GeneratorContext& context) -> std::optional<Candidate> {
            const Interactable& object = PickOf(context, interactables);
            Scenes::Interact interact;
            interact.obj = configs::SceneObjectToken{home, object.id, object.cell};
            const auto production = home->GetEntityData<configs::SimpleProduction>(static_cast<std::int32_t>(object.id));
            const bool open = AskProgress(context, *home, [&](const configs::SceneProgress& progress) {
                if (progress.cleared[object.id] || !progress.groups[object.cell]) return false;
                // A production's stored value is its run's start: something is ready once a
                // duration has passed.
                const korv::Timestamp start(progress.odata[object.id]);
                return !production || context.now - start >= production->duration;
            });
            return Fits(interact, open);
        });
    }
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeScenesGenerator() { return std::make_unique<MovesGenerator>("Scenes", 5, Moves()); }

}  // namespace tamrows::soak
