/*
 * Turns the objects of the home scene into up to two moves, a dynamite throw and an interaction.
 * The cells are walked once, when the moves are added, and the objects of the matching type are
 * kept with their cell; an empty result adds no move. Each move owns a copy of its list and shares
 * the scene, so what can be drawn stays fixed. What has changed since, such as cleared objects,
 * opened cells and run times, is read from the stored progress on each draw and decides whether
 * the request fits.
 */
#include <algorithm>

#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/live/expeditions/scene_object_token.h"
#include "shared/economy/inventory.h"
#include "tools/soak/generators/scenes_moves.h"

namespace tamrows::soak {

namespace {

using modules::Scenes;

// An object of the home scene that answers an interaction, and its cell.
struct Interactable {
    SceneId id;
    // Kept beside the id because progress is asked by cell as well as by object.
    CloudId cell;
};

std::vector<Interactable> Interactables(const configs::HomeSceneData& home) {
    std::vector<Interactable> found;
    for (std::size_t cell = 0; cell < home.fixedClouds.clouds.size(); ++cell) {
        for (const SceneId id : home.fixedClouds.clouds[cell].objects) {
            // The entity is fetched under the general item type and then tested by cast. A null
            // entity casts to null, so an id without data is skipped.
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

// The cell's index in the cloud list becomes its CloudId, so the list order must match the ids
// that progress uses.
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

}  // namespace

// The scene must not be null, as it is dereferenced at once; ScenesMoves returns before this call
// when there is no home scene.
void AddSceneObjectMoves(std::vector<Move>& moves, const std::shared_ptr<configs::HomeSceneData>& home) {
    // A dynamite thrown at the standing obstacles of one reachable cell while the player holds one.
    const std::vector<Obstacle> obstacles = Obstacles(*home);
    if (!obstacles.empty()) {
        moves.push_back([home, obstacles](GeneratorContext& context) -> std::optional<Candidate> {
            const configs::DynamiteConfig* dynamite = configs::DynamiteConfig::Instance();
            if (!dynamite || !dynamite->dynamite) return std::nullopt;
            const Scenes& scenes = Stored<Scenes>(context, "Scenes");
            const configs::SceneProgress* progress = scenes.FindProgress(home.get());
            // The cell is taken from a drawn obstacle, so it is one that has obstacles, and a cell
            // with three of them has three entries in the draw against one for a cell with a
            // single obstacle.
            const CloudId cell = PickOf(context, obstacles).cell;
            Scenes::DynamiteClear thrown;
            thrown.scene = home;
            for (const Obstacle& obstacle : obstacles) {
                const ObjectWithGroup target{obstacle.id, obstacle.cell};
                // Without progress nothing is collected, and the test of progress guards the two
                // reads after it.
                if (obstacle.cell == cell && progress && !progress->cleared[obstacle.id] && progress->CanAccessObject(target))
                    thrown.obstacles.push_back(target);
            }
            const bool held = Stored<Inventory>(context, "Inventory").Enough(configs::ItemStack::Item(dynamite->dynamite.get(), 1));
            const bool atHome = configs::GameItem::Equals(scenes.scene.get(), thrown.scene.get());
            // When the cell has nothing left to clear, one drawn obstacle id is paired with that
            // cell so that the request still names a target. The check below then judges that
            // pair.
            if (thrown.obstacles.empty()) thrown.obstacles.push_back(ObjectWithGroup{PickOf(context, obstacles).id, cell});
            // The collected targets have already passed these tests, so the none_of matters for
            // the substitute target. Progress is tested before it because the lambda dereferences
            // it.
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
            // Null for an interactable that is no production; such an object has no run to wait
            // for and is ready as soon as its cell is open.
            const auto production = home->GetEntityData<configs::SimpleProduction>(static_cast<std::int32_t>(object.id));
            const bool open = AskProgress(context, *home, [&](const configs::SceneProgress& progress) {
                // A cleared object is gone and a closed cell is out of reach, so both are ruled
                // out before the run time is looked at.
                if (progress.cleared[object.id] || !progress.groups[object.cell]) return false;
                // A production's stored value is its run's start: something is ready once a
                // duration has passed.
                const korv::Timestamp start(progress.odata[object.id]);
                // With a start at 1000 and a duration of 300, the object is ready from 1300 on,
                // that second included.
                return !production || context.now - start >= production->duration;
            });
            return Fits(interact, open);
        });
    }
}

}  // namespace tamrows::soak
