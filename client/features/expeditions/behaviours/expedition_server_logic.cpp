/*
 * Drives a node from the record it is handed: a missing record sends the start, a record that
 * meets the node's completion test sends the completion. Separately, it turns the node's concrete
 * kind into a hint, chosen by a chain of type tests. Hints that point at scene objects carry a
 * search function taking the scene to look in, so these functions capture shared pointers, not the
 * raw pointers of the type tests. The record can also be looked up directly from the player's
 * expedition progress.
 */
#include "client/features/expeditions/behaviours/expedition_server_logic.h"

#include <algorithm>
#include <utility>

#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/hints/quest_tutorial_keys.h"
#include "client/features/expeditions/hints/scripted_tutorials.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/runtime/fuel_expedition_entity_behaviour.h"
#include "client/world_objects/animals/animal_entity_behaviour.h"
#include "client/world_objects/clearing/clearable_entity_behaviour.h"
#include "client/world_objects/decor/player_non_persistent_entity_behaviour.h"
#include "client/world_objects/home/player_map_fox_entity_behaviour.h"
#include "client/world_objects/home/trader_entity_behaviour.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/live/expeditions/event_nodes.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/configs/live/expeditions/timer_nodes.h"

namespace tamrows::client {

namespace {

// Null when the node is of another kind, so the result serves both as the test and as the typed
// view. It borrows the node and must not outlive it.
template <class T>
const T* As(const configs::ExpeditionNode& node) {
    return dynamic_cast<const T*>(&node);
}

std::shared_ptr<TutorialHint> Hard(DelayedTask tutorial, bool onHomeScene) {
    return std::make_shared<TutorialHintHardTutorial>(std::move(tutorial), onHomeScene);
}

// Copies pointer by pointer because a vector of derived pointers does not convert to a vector of
// base pointers, even though each element does.
template <class T>
std::vector<EntityBehaviour*> Behaviours(std::vector<T*> found) {
    return std::vector<EntityBehaviour*>(found.begin(), found.end());
}

// The spawned entities of T on the scene, of the config `data` (none: any).
template <class T>
std::vector<EntityBehaviour*> Spawned(GameScene& scene, const configs::EntityData* data = nullptr) {
    std::vector<EntityBehaviour*> found;
    for (T* behaviour : scene.FindEntities<T>(data, {}, false, true)) found.push_back(behaviour);
    return found;
}

// Three outcomes: with a scene filter, a search run on the scene it is given; with only type
// filters, a fixed list of obstacles found now; with neither, no hint. When the type search finds
// no scene, a plain message takes the place of the pointers.
std::shared_ptr<TutorialHint> ClearObstaclesHint(const std::shared_ptr<configs::ENodeClearObstacleEvents>& node) {
    if (std::shared_ptr<configs::SceneData> scene = node->filterByScene) {
        // The node is captured by shared pointer because the search runs after this function has
        // returned and still needs the node's filter.
        return std::make_shared<TutorialHintDynamicObjects>(
            [node](GameScene& current) {
                std::vector<EntityBehaviour*> found;
                const std::shared_ptr<configs::SceneData> data = current.attachedSceneData.Get();
                for (ClearableEntityBehaviour* clearable : current.GetEntitiesRaw<ClearableEntityBehaviour>(true)) {
                    if (clearable->cleared()) continue;
                    const std::shared_ptr<configs::EntityData> config = clearable->entityData();
                    const auto* obstacle = dynamic_cast<const configs::ClearableObjectData*>(config.get());
                    // The filter identifies an obstacle by scene and id together, so the reference
                    // is built from the searched scene's own data. The obstacle config is null
                    // when the entity's config is of another type, and is passed on as such.
                    const configs::SceneIdRef ref(data, static_cast<std::int32_t>(clearable->id()));
                    if (node->CheckFilter(ref, obstacle)) found.push_back(clearable);
                }
                return found;
            },
            scene);
    }
    if (node->filterByTypes.empty()) return nullptr;
    std::vector<configs::SceneIdRef> list;
    if (std::shared_ptr<configs::SceneData> found = QuestGuidance::FindObstaclesOnAvailableScenes(node->filterByTypes, list)) {
        return std::make_shared<TutorialHintFixedObjects>(std::move(list), true, std::move(found));
    }
    return std::make_shared<TutorialHintSimpleMessage>(
        std::make_shared<korv::localization::Lkey<>>(QuestTutorialKeys::ObstacleNotExists));
}

}  // namespace

// Yields null at each gap: no facts, a node without an owner, no progress for the expedition, or
// no entry under the node's file id. The record starts null, so the lookup's result needs no
// separate check.
std::shared_ptr<configs::ExpeditionNodeProgress> ModuleRecordOf(const configs::ExpeditionNode& node) {
    configs::IExpeditionFacts* facts = configs::IExpeditionFacts::Current();
    const configs::ExpeditionData* expedition = node.owner();
    if (facts == nullptr || expedition == nullptr) return nullptr;
    configs::ExpeditionProgress* progress = facts->GetExpeditionProgress(*expedition);
    std::shared_ptr<configs::ExpeditionNodeProgress> record;
    if (progress != nullptr) progress->progress.TryGetValue(node.fileId, record);
    return record;
}

// The record is copied into the base call, not moved, because it is tested again below. Start and
// completion are exclusive within one call: a node just started can complete only on a later
// update that brings its record.
void ExpeditionServerLogic::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    ExpeditionBehaviour::UpdateProgress(nodeProgress);
    if (nodeProgress == nullptr) {
        std::shared_ptr<modules::Expedition::StartNode> start;
        SendStartRequest(start);
    } else if (snode != nullptr && snode->ShouldComplete(*nodeProgress)) {
        SendPlainCompletion();
    }
}

bool ExpeditionServerLogic::SendPlainCompletion() {
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    return SendCompleteRequest(request, 0, 0);
}

// The first matching kind wins. The casts also match derived kinds, so a kind derived from one
// listed here must be tested before its base.
std::shared_ptr<TutorialHint> ExpeditionServerLogic::GetTutorial() {
    if (snode == nullptr) return nullptr;
    const configs::ExpeditionNode& kind = *snode;
    if (As<configs::ENodeCompleteOrder>(kind) != nullptr) return Hard(ScriptedTutorials::OpenOrderboardScreen(false), true);
    if (As<configs::ENodeCompleteTraderOrder>(kind) != nullptr) return std::make_shared<TutorialHintHomeSceneObject<TraderEntityBehaviour>>();
    if (const auto* finish = As<configs::ENodeFinishRecipes>(kind)) {
        return finish->recipe != nullptr ? QuestGuidance::FinishRecipesTutorial(*finish->recipe) : nullptr;
    }
    if (const auto* start = As<configs::ENodeStartRecipes>(kind)) {
        return start->recipe != nullptr ? QuestGuidance::FinishRecipesTutorial(*start->recipe) : nullptr;
    }
    if (const auto* fuel = As<configs::ENodeStartFuelProduction>(kind)) {
        return std::make_shared<TutorialHintDynamicObjects>(
            [](GameScene& scene) {
                std::vector<EntityBehaviour*> found;
                for (FuelExpeditionEntityBehaviour* hearth : scene.FindEntities<FuelExpeditionEntityBehaviour>(nullptr, {}, true)) {
                    found.push_back(hearth);
                }
                return found;
            },
            fuel->sceneForHint);
    }
    if (const auto* animals = As<configs::ENodeCollectAnimal>(kind)) {
        // Copied out of the node because the search outlives the raw pointer's guarantee. The home
        // scene, by contrast, is picked once, when the hint is made.
        const std::shared_ptr<configs::AnimalData> animal = animals->animal;
        return std::make_shared<TutorialHintDynamicObjects>(
            [animal](GameScene& scene) {
                std::vector<AnimalEntityBehaviour*> found;
                for (AnimalEntityBehaviour* behaviour : scene.FindEntities<AnimalEntityBehaviour>(nullptr, {}, false, true)) {
                    if (behaviour->animalData() == animal) found.push_back(behaviour);
                }
                // Animals with the most ready come first, and the stable sort keeps the scene's
                // order among equals: ready counts 0, 3, 1, 3 become 3, 3, 1, 0 with the two
                // threes in their found order. The typed vector is kept until here because the
                // sort needs readyCount.
                std::stable_sort(found.begin(), found.end(), [](const AnimalEntityBehaviour* a, const AnimalEntityBehaviour* b) {
                    return a->readyCount() > b->readyCount();
                });
                return Behaviours(std::move(found));
            },
            configs::HomeSceneData::GetActiveHomeScene());
    }
    if (const auto* party = As<configs::ENodeCompleteParty>(kind)) return Hard(ScriptedTutorials::OpenRelationsScreen(party->character), true);
    if (As<configs::ENodeClearObstacleEvents>(kind) != nullptr) {
        // The static cast relies on the type test just above. The shared pointer is passed, not
        // the raw one, so that the hint can keep the node alive.
        return ClearObstaclesHint(std::static_pointer_cast<configs::ENodeClearObstacleEvents>(snode));
    }
    if (const auto* clothing = As<configs::ENodeChangeClothing>(kind)) {
        return Hard(ScriptedTutorials::ChangeClothing(clothing->requireClothing), false);
    }
    if (const auto* decor = As<configs::ENodeCollectDecorAward>(kind)) {
        const std::shared_ptr<configs::PlayerNonPersistentEntityData> data = decor->decorData;
        // A null decorData gives a null filter, and then every spawned entity of this type
        // qualifies.
        return std::make_shared<TutorialHintDynamicObjects>(
            [data](GameScene& scene) { return Spawned<PlayerNonPersistentEntityBehaviour>(scene, data.get()); },
            configs::HomeSceneData::GetActiveHomeScene());
    }
    if (As<configs::ENodeRechargeDecor>(kind) != nullptr) {
        return std::make_shared<TutorialHintDynamicObjects>(
            [](GameScene& scene) { return Spawned<PlayerMapFoxEntityBehaviour>(scene); }, configs::HomeSceneData::GetActiveHomeScene());
    }
    if (As<configs::ENodePurchaseClothesPattern>(kind) != nullptr) return Hard(ScriptedTutorials::OpenClothingScreen(true), true);
    if (As<configs::ENodeCraftClothes>(kind) != nullptr) return Hard(ScriptedTutorials::OpenClothingScreen(false), true);
    if (const auto* ads = As<configs::ENodeAdvertisementWatched>(kind)) return std::make_shared<TutorialHintFixedObjects>(ads->adsBuilding);
    if (const auto* source = As<configs::ENodeAcquireItemFromSource>(kind)) return QuestGuidance::GetTutorial(source->stack);
    return nullptr;
}

}  // namespace tamrows::client
