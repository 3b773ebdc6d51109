// The home scene's requests besides the script's clearing of the sample's obstacles: the avatar
// moved to an unlocked cell, a scene object interacted with (a map chest opened), the home's
// respawning objects brought back, the new-player experience completed when it may be, the
// character brought home once a trip is over and a dynamite thrown at the standing obstacles of a cell.
#include <algorithm>

#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/expeditions/scene_object_token.h"
#include "shared/economy/inventory.h"
#include "shared/modules/expeditions/expedition.h"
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

// An obstacle of the home scene a dynamite clears, and its cell.
struct Obstacle {
    SceneId id;
    CloudId cell;
};

std::vector<Obstacle> Obstacles(const configs::HomeSceneData& home) {
    std::vector<Obstacle> found;
    for (std::size_t cell = 0; cell < home.fixedClouds.clouds.size(); ++cell) {
        for (const SceneId id : home.fixedClouds.clouds[cell].objects) {
            const auto entity = home.GetEntityData<configs::GameItem>(static_cast<std::int32_t>(id));
            if (dynamic_cast<const configs::ClearableObjectData*>(entity.get()))
                found.push_back(Obstacle{id, CloudId{static_cast<std::int32_t>(cell)}});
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
    // Home again once a trip is over: an expedition's access node takes the character to its scene,
    // and closing the expedition leaves it there, while the home's requests need it home.
    moves.push_back([home](GeneratorContext& context) -> std::optional<Candidate> {
        const Scenes& scenes = Stored<Scenes>(context, "Scenes");
        const bool away = !configs::GameItem::Equals(scenes.scene.get(), home.get());
        return Fits(Scenes::Warp{}, away && Stored<modules::Expedition>(context, "Expedition").expeditions.Count() == 0);
    });
    // A dynamite thrown at the standing obstacles of one reachable cell while the player holds one.
    const std::vector<Obstacle> obstacles = Obstacles(*home);
    if (!obstacles.empty()) {
        moves.push_back([home, obstacles](GeneratorContext& context) -> std::optional<Candidate> {
            const configs::DynamiteConfig* dynamite = configs::DynamiteConfig::Instance();
            if (!dynamite || !dynamite->dynamite) return std::nullopt;
            const Scenes& scenes = Stored<Scenes>(context, "Scenes");
            const configs::SceneProgress* progress = scenes.FindProgress(home.get());
            const CloudId cell = PickOf(context, obstacles).cell;
            Scenes::DynamiteClear thrown;
            thrown.scene = home;
            for (const Obstacle& obstacle : obstacles) {
                const ObjectWithGroup target{obstacle.id, obstacle.cell};
                if (obstacle.cell == cell && progress && !progress->cleared[obstacle.id] && progress->CanAccessObject(target))
                    thrown.obstacles.push_back(target);
            }
            const bool held = Stored<Inventory>(context, "Inventory").Enough(configs::ItemStack::Item(dynamite->dynamite.get(), 1));
            const bool atHome = configs::GameItem::Equals(scenes.scene.get(), thrown.scene.get());
            if (thrown.obstacles.empty()) thrown.obstacles.push_back(ObjectWithGroup{PickOf(context, obstacles).id, cell});
            return Fits(thrown, held && atHome && progress && !thrown.obstacles.empty() &&
                                    std::none_of(thrown.obstacles.begin(), thrown.obstacles.end(), [progress](const ObjectWithGroup& target) {
                                        return progress->cleared[target.id] || !progress->CanAccessObject(target);
                                    }));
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
