#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/widgets/quest_tutorials.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/configs/catalog/world/scene_progress.h"

namespace tamrows::configs {
class DailyQuestExerciseData;
class EntityData;
class GameItem;
class GeneratedQuestProgressBase;
class ItemData;
class RecipeData;
}  // namespace tamrows::configs

namespace tamrows::client {

class ExpeditionNeedResources;

// The searches and displays of the guidance hints (the GUI's QuestTutorials holds the slots and
// the inline display): which entity a hint points at and along which clouds, which scene a hint
// over several scenes names, which objects of the available scenes yield a resource, and how a
// hint is explained at a help button or in a message box. Reads the loaded world scene, its cloud
// map, the camera focus and the Scenes module. Main thread; stateless.
class QuestGuidance {
public:
    // --- Builders: each returns a new hint (none when nothing helps); nothing runs until it does ---
    // By the stack's kind: an item by its source, none for energy, an expedition item by its
    // producing node, any other stack a message with its description.
    static std::shared_ptr<TutorialHint> GetTutorial(const configs::ItemStack& stack);
    // The item's source recipe, else its source building, else its extra source, else the
    // obstacles of the available scenes that drop it (none without an entry in the source cache).
    static std::shared_ptr<TutorialHint> AcquireItemTutorial(const std::shared_ptr<configs::ItemData>& item);
    // The building that crafts the recipe, then the recipe in the screen its tap opens.
    static std::shared_ptr<TutorialHint> FinishRecipesTutorial(const configs::RecipeData& recipe);
    // The best-rated placed building of the config on the home scene, continued after its tap;
    // with none placed the build-shop walk-through starts instead.
    static std::shared_ptr<TutorialHint> FindOrBuildBuildingTutorial(const configs::EntityData* building,
                                                                     std::function<DelayedTask(EntityController&)> afterEntityClick);
    // The placed buildings of the config with their tier: 0 when another behaviour takes the
    // entity's taps, 3 idle, 2 a craft building with a free queue slot, else 1.
    static std::vector<std::pair<EntityController*, std::int32_t>> GetBestPlayerBuilding(GameScene& scene, const configs::EntityData* data);
    // The build shop at the config; none when the shop does not sell it.
    static std::optional<DelayedTask> BuildEntityTutorial(const configs::GameItem* behaviour);
    // The map objects of the available scenes that drop the stack, else the buildings of the live
    // multi-craft node that makes it, else the "not yet" message.
    static std::shared_ptr<TutorialHint> AcquireObjectsOnScene(const configs::ItemStack& stack);
    // The hint of the live need-resources node whose last step rewards the item.
    static std::shared_ptr<TutorialHint> FindExpeditionProducingItem(const std::shared_ptr<configs::ItemData>& item);
    // The hint for a daily-quest exercise and the player's generated record of it.
    static std::shared_ptr<TutorialHint> DailyQuestTutorial(const configs::DailyQuestExerciseData* exercise,
                                                            const configs::GeneratedQuestProgressBase& progress);

    // --- Searches ---
    // The nearest spawned entity to the camera focus (the earlier on equal distance); with none
    // spawned, the hidden entity whose cheapest covering cloud is cheapest on the cloud distance
    // map (an uncovered one only while no covered one is chosen; secret entities never), and then
    // `path` (emptied first when given) holds the clouds down to the open area. With a non-empty
    // fallback set and a best cloud cost above 1000 the fallback set's answer instead. None for no
    // candidate.
    static EntityController* FindNearestEntity(const std::vector<EntityController*>& entities, std::vector<ClientCloud*>* path,
                                               const std::vector<EntityController*>* fallbackEntities);
    // A new ghost path to the best of the referenced (resolved on the loaded scene) or given
    // entities; none when that entity is not hidden behind clouds.
    static std::optional<std::vector<ClientCloud*>> GetGhostPath(const std::vector<configs::SceneIdRef>& entities);
    static std::optional<std::vector<ClientCloud*>> GetGhostPath(const std::vector<EntityController*>& entities);
    // The entity nearest to the camera focus point (3D), unspawned ones 10000 further; the first
    // on ties; none for an empty list.
    static EntityController* NearestEntity(const std::vector<EntityController*>& entities);
    // A hint at the obstacle of the loaded scene FindNearestEntity chooses among the active ones;
    // none without an obstacle.
    static std::shared_ptr<TutorialHintFixedObjects> ShowNearestObstacle();
    // The current scene or a none entry when listed (the first such); else the last accessible
    // scene; else the first scene; none for an empty list.
    static std::shared_ptr<configs::SceneData> SelectBestScene(const std::vector<std::shared_ptr<configs::SceneData>>& scenes);

    // A scene filler: appends references of the scene's objects that qualify.
    template <class TParam>
    using SceneFiller = std::function<void(const std::shared_ptr<configs::SceneData>&, const configs::SceneProgress*, const TParam&,
                                           std::vector<configs::SceneIdRef>&)>;
    // The first scene, the player's current one first and then every other accessible scene in
    // the Scenes module's order, after whose filler `listToFill` holds a reference; none when none.
    template <class TParam>
    static std::shared_ptr<configs::SceneData> FindObjectOnAvailableScenes(std::vector<configs::SceneIdRef>& listToFill, const TParam& param,
                                                                          const SceneFiller<TParam>& sceneFiller) {
        for (const auto& [scene, progress] : AvailableScenes()) {
            sceneFiller(scene, progress, param, listToFill);
            if (!listToFill.empty()) return scene;
        }
        return nullptr;
    }
    using Obstacles = std::vector<std::shared_ptr<configs::ClearableObjectData>>;
    // FindObjectOnAvailableScenes with FindObstaclesOnScene.
    static std::shared_ptr<configs::SceneData> FindObstaclesOnAvailableScenes(const Obstacles& obstacles,
                                                                             std::vector<configs::SceneIdRef>& listToFill);
    // Appends, in id order, the scene's uncleared objects of the given configs: the unlocked ones
    // when there is one (a first unlocked one empties the list), else the locked ones (an extra
    // record with an uncompleted prerequisite node).
    static void FindObstaclesOnScene(const std::shared_ptr<configs::SceneData>& scene, const configs::SceneProgress* progress,
                                     const Obstacles& obstacles, std::vector<configs::SceneIdRef>& listToFill);
    // Appends the scene's uncleared clearable objects whose rewards, or whose extra record's
    // rewards, hold the stack (amount ignored); on the loaded scene only those with an entity.
    static void FindAllObjectsContaining(const std::shared_ptr<configs::SceneData>& scene, const configs::SceneProgress* progress,
                                         const configs::ItemStack& stack, std::vector<configs::SceneIdRef>& listToFill);

    // --- Displays ---
    // The go-home text of the context for a home scene; the go-to-location text with the scene's
    // caption for any other.
    static korv::localization::LStringPtr GetGoToSceneText(const std::shared_ptr<configs::SceneData>& scene, QuestTutorialContext context);
    // Explains the hint in a tooltip at the help button (its message with its button; for another
    // scene the go-to-scene text, as the node's missing resources when a need-resources node of
    // another scene still lacks some) and runs it when the player presses the tooltip's button (a
    // hint of the current scene without a message runs at once); when that run starts nothing
    // the hint's messageNotRunning shows at the button. Not awaited; the task is for tests.
    static korv::Task<void> ShowHintOnButton(engine::ui::UiRect* helpButton, const ExpeditionNeedResources* expedition,
                                             std::shared_ptr<TutorialHint> tutorial, QuestTutorialContext context);
    // The hint's message in a message box (header "Warning"; its button text as ok with a cancel,
    // else "Ok" alone); runs the hint when confirmed and it has a button text.
    static korv::Task<void> ShowMessage(std::shared_ptr<TutorialHint> tutorial);
    // Nothing without a hint; ShowMessage for a hint with a message; else runs it.
    static void ShowHintOrMessageBox(const std::shared_ptr<TutorialHint>& tutorial, bool warnIfOtherScene);
    // An item config's description; none for any other game item.
    static korv::localization::LStringPtr GetTooltip(const configs::GameItem* gameItem);

private:
    // The current scene with its progress, then every other scene the progress allows, in order.
    static std::vector<std::pair<std::shared_ptr<configs::SceneData>, const configs::SceneProgress*>> AvailableScenes();
};

}  // namespace tamrows::client
