// The guidance hints' builders: which hint leads the player to an item stack, an item, a building,
// a recipe, the map objects dropping a stack, an expedition's produced item or a daily-quest goal.
#include <algorithm>

#include "client/features/expeditions/behaviours/expedition_multi_craft.h"
#include "client/features/expeditions/hints/expedition_node_extensions.h"
#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/hints/quest_tutorial_keys.h"
#include "client/features/expeditions/hints/scripted_tutorials.h"
#include "client/features/expeditions/runtime/active_expedition.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/kernel/user_global.h"
#include "client/screens/home/common/expedition_need_resources.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world_objects/home/building_entity_behaviour.h"
#include "client/world_objects/home/craft_entity_behaviour.h"
#include "client/world_objects/home/player_entity_behaviour.h"
#include "client/world_objects/home/trader_entity_behaviour.h"
#include "client/world_objects/shop/shop_system.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/progression/daily_quest_exercises.h"
#include "shared/configs/catalog/progression/daily_quest_records.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/configs/live/expeditions/node_interfaces.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

std::shared_ptr<TutorialHint> Message(const korv::localization::LStringPtr& text) {
    return std::make_shared<TutorialHintSimpleMessage>(text);
}

// Takes over the walk and wraps it as a hint. The item sources pass false for onHomeScene, the
// daily-quest goals true.
std::shared_ptr<TutorialHint> Tutorial(DelayedTask tutorial, bool onHomeScene) {
    return std::make_shared<TutorialHintHardTutorial>(std::move(tutorial), onHomeScene);
}

// The shared config of a loaded config item.
template <class T>
std::shared_ptr<T> Shared(const configs::GameItem* item) {
    // shared_from_this on a const object would give a pointer to const, hence the const_cast. The
    // item must already be owned by a shared_ptr, or the call throws; an item of another type
    // gives null.
    return item != nullptr
               ? std::dynamic_pointer_cast<T>(const_cast<configs::GameItem*>(item)->shared_from_this())
               : nullptr;
}

// Returns a pointer into the map's current cache, not a copy, so use it at once and do not keep
// it. A missing map and a missing entry both give null, and the caller treats them alike.
const configs::ItemSourceCache* SourcesOf(const configs::ItemData& item) {
    configs::ItemsMap* map = configs::ItemsMap::Instance();
    if (map == nullptr) return nullptr;
    const auto& cache = map->Current().itemSourceCache;
    const auto found = cache.find(item.itemId);
    return found != cache.end() ? &found->second : nullptr;
}

// The recipe of the daily quest's target: element fileId of the recipe collection itemId (a
// missing collection fails).
const configs::RecipeData* TargetRecipeOf(const configs::GeneratedQuestProgressBase& progress) {
    const auto collection = configs::GameData::Get<configs::RecipeCollection>(progress.itemId, true);
    for (const auto& recipe : collection->elements) {
        // Matches on the fileId, not on the position in the collection, and skips empty elements.
        // The result does not own the recipe; when nothing matches, RecipeHint turns the null into
        // no hint.
        if (recipe != nullptr && static_cast<std::int32_t>(recipe->fileId) == progress.fileId)
            return recipe.get();
    }
    return nullptr;
}

std::shared_ptr<TutorialHint> RecipeHint(const configs::RecipeData* recipe) {
    return recipe != nullptr ? QuestGuidance::FinishRecipesTutorial(*recipe) : nullptr;
}

}  // namespace

std::shared_ptr<TutorialHint> QuestGuidance::GetTutorial(const configs::ItemStack& stack) {
    switch (stack.type) {
        case configs::StackType::Item:
            return AcquireItemTutorial(stack.item());
        case configs::StackType::Energy:
            return nullptr;
        case configs::StackType::ExpeditionItem: {
            const std::shared_ptr<configs::ExpeditionNode> node = stack.expeditionItemNode();
            // A completed node can no longer yield its item, so there is nothing to point at.
            if (node == nullptr || node->completed()) return nullptr;
            if (std::shared_ptr<TutorialHint> own = ExpeditionNodeExtensions::GetTutorial(node.get()))
                return own;
            // Reached when the node has no hint of its own: a node that names a target scene can
            // still send the player there. With no world scene loaded, any target counts as
            // another scene; when the target is the current scene, there is nothing left to say.
            const auto* producer = dynamic_cast<const configs::IExpeditionItemProducer*>(node.get());
            const std::shared_ptr<configs::SceneData> target =
                producer != nullptr ? producer->targetScene() : nullptr;
            const GameScene* current = TutorialHint::CurrentWorldScene();
            if (target == nullptr || (current != nullptr && current->attachedSceneData.Get() == target))
                return nullptr;
            // Both texts are null and the function is empty, so the scene is all this hint
            // carries; the help button's display can then show its go-to-scene text.
            return std::make_shared<TutorialHintSimpleMessage>(nullptr, nullptr, std::function<void()>(),
                                                               target);
        }
        default:
            return Message(UserGlobal::GetDescription(stack));
    }
}

std::shared_ptr<TutorialHint> QuestGuidance::AcquireItemTutorial(
    const std::shared_ptr<configs::ItemData>& item) {
    if (item == nullptr) return nullptr;
    const configs::ItemSourceCache* sources = SourcesOf(*item);
    // This test comes before the extra source is read, so an item without a cache entry gets no
    // hint even if its extraSource is set.
    if (sources == nullptr) return nullptr;
    // A dynamic_cast of a null pointer gives null, so an empty recipe slot simply falls through to
    // the building, and an empty building slot to the extra source.
    if (const auto* recipe = dynamic_cast<const configs::RecipeData*>(sources->sourceRecipe.get()))
        return FinishRecipesTutorial(*recipe);
    if (const auto* building = dynamic_cast<const configs::EntityData*>(sources->sourceBuilding.get())) {
        return FindOrBuildBuildingTutorial(building, {});
    }
    using Source = configs::ItemData::ExtraSource;
    switch (item->extraSource) {
        case Source::Orderboard:
            return Tutorial(ScriptedTutorials::OpenOrderboardScreen(true), false);
        case Source::ChestsOnScene:
            // The amount of 1 does not matter, because the search ignores amounts: a chest that
            // holds 5 of the item matches as well.
            return AcquireObjectsOnScene(configs::ItemStack::Item(item.get(), 1));
        case Source::Plane:
            return Tutorial(ScriptedTutorials::OpenPlaneScreen(), false);
        case Source::Bank:
            return Tutorial(ScriptedTutorials::OpenBankScreen(item), false);
        case Source::Labyrinth:
            return Message(
                std::make_shared<korv::localization::Lkey<>>(QuestTutorialKeys::LabyrinthItemSource));
        case Source::Expedition:
            // The result is returned even when it is none; the search does not go on to the
            // obstacles below.
            return FindExpeditionProducingItem(item);
        case Source::GoldenKey:
            return std::make_shared<TutorialHintHomeSceneObject<TraderEntityBehaviour>>();
        default:
            break;
    }
    // No known obstacle means no hint, unlike the end of this method, where obstacles are known
    // but none can be found on the available scenes and the player gets a message.
    if (sources->sourceObstacles == nullptr || sources->sourceObstacles->empty()) return nullptr;
    Obstacles obstacles;
    for (const auto& source : *sources->sourceObstacles) {
        // Sources that are not clearable objects are dropped. If none remain, the search below
        // matches nothing and the message is shown.
        if (auto obstacle = std::dynamic_pointer_cast<configs::ClearableObjectData>(source))
            obstacles.push_back(std::move(obstacle));
    }
    std::vector<configs::SceneIdRef> list;
    // The current scene is searched first, and the search stops at the first scene with a match.
    // For example, if the current scene has no match and the next one has one locked and two
    // unlocked obstacles, the list holds just the two unlocked ones.
    if (FindObstaclesOnAvailableScenes(obstacles, list) != nullptr)
        return std::make_shared<TutorialHintFixedObjects>(list, true, nullptr);
    return Message(std::make_shared<korv::localization::Lkey<>>(QuestTutorialKeys::ObstacleNotExists));
}

std::shared_ptr<TutorialHint> QuestGuidance::FinishRecipesTutorial(const configs::RecipeData& recipe) {
    const auto* collection = dynamic_cast<const configs::RecipeCollection*>(recipe.owner);
    // A recipe whose owner is not a recipe collection leaves the building null;
    // GetBestPlayerBuilding then rates nothing.
    const configs::EntityData* building = collection != nullptr ? collection->source() : nullptr;
    std::shared_ptr<configs::RecipeData> shared;
    if (collection != nullptr) {
        // The recipe arrives as a plain reference, but the step after the tap needs an owning
        // pointer, so the collection's own one is found by comparing addresses. It stays null when
        // the collection does not list the recipe.
        const auto found = std::find_if(collection->elements.begin(), collection->elements.end(),
                                        [&recipe](const auto& element) { return element.get() == &recipe; });
        if (found != collection->elements.end()) shared = *found;
    }
    // Captured by value, since the tap comes after this method has returned; the copy keeps the
    // recipe alive until then.
    return FindOrBuildBuildingTutorial(building, [shared](EntityController& entity) {
        return ScriptedTutorials::PointOnRecipe(entity, shared);
    });
}

std::shared_ptr<TutorialHint> QuestGuidance::FindOrBuildBuildingTutorial(
    const configs::EntityData* building, std::function<DelayedTask(EntityController&)> afterEntityClick) {
    // The rating function is passed in rather than called, so the buildings are rated when the
    // hint asks for them, not when it is built.
    auto hint = std::make_shared<TutorialHintDynamicObjectsTiered<const configs::EntityData*>>(
        &QuestGuidance::GetBestPlayerBuilding, configs::HomeSceneData::GetActiveHomeScene(), building);
    // Captures the bare config pointer, so the config must stay loaded for as long as the hint
    // exists. If the shop does not sell the building, BuildEntityTutorial gives nothing and no
    // walk starts.
    hint->OnNotFound = [building] {
        if (std::optional<DelayedTask> walk = BuildEntityTutorial(building))
            AwaitableExtensions::Eat(StartHintTutorial(*walk));
    };
    // Empty when the tap on the building is the goal itself, as for a source building, an animal
    // or a fuel building; FinishRecipesTutorial passes the step that points at the recipe.
    hint->AfterEntityClick = std::move(afterEntityClick);
    return hint;
}

std::vector<std::pair<EntityController*, std::int32_t>> QuestGuidance::GetBestPlayerBuilding(
    GameScene& scene, const configs::EntityData* data) {
    std::vector<std::pair<EntityController*, std::int32_t>> rated;
    if (data == nullptr) return rated;
    // The scene supplies the placed entities of this config, and those without a controller are
    // left out, as a hint would have nothing to point at.
    for (PlayerEntityBehaviour* behaviour : scene.FindEntities<PlayerEntityBehaviour>(data, {}, false)) {
        EntityController* entity = behaviour->controller();
        if (entity == nullptr) continue;
        std::int32_t tier = 1;
        IEntityTapHandler* tapper = entity->GetHandler<IEntityTapHandler>();
        // The behaviour is cast to the handler interface first so that both sides of the
        // comparison have the same type. A behaviour that does not handle taps casts to null and
        // so differs from the entity's handler, which also gives tier 0.
        if (tapper == nullptr || tapper != dynamic_cast<IEntityTapHandler*>(behaviour)) {
            tier = 0;
        } else if (const auto* recipes = dynamic_cast<const RecipeEntityBehaviour*>(behaviour);
                   recipes != nullptr && recipes->isEmpty()) {
            // Tested before the queue, so a building that is idle and also has free slots rates 3,
            // not 2.
            tier = 3;
        } else if (const auto* craft = dynamic_cast<const CraftEntityBehaviour*>(behaviour);
                   craft != nullptr && craft->host() != nullptr) {
            const auto& queue = craft->host()->queue;
            // A free slot is an entry equal to None. With three slots, a queue of one recipe and
            // two None entries rates 2, while three recipes leave the default of 1.
            if (std::find(queue.begin(), queue.end(), korv::FileId::None) != queue.end()) tier = 2;
        }
        // Tier 0 entities are added too, so a building whose taps go elsewhere still counts as
        // placed.
        rated.emplace_back(entity, tier);
    }
    return rated;
}

std::optional<DelayedTask> QuestGuidance::BuildEntityTutorial(const configs::GameItem* behaviour) {
    if (!ShopSystem::Contains(behaviour)) return std::nullopt;
    // The walk receives an owning pointer made from the bare config, so it does not depend on the
    // caller's pointer.
    return ScriptedTutorials::OpenShopScreen(Shared<configs::GameItem>(behaviour), false);
}

std::shared_ptr<TutorialHint> QuestGuidance::AcquireObjectsOnScene(const configs::ItemStack& stack) {
    std::vector<configs::SceneIdRef> list;
    // The filler adds matches scene by scene and the search ends at the first scene that yields
    // one, so the list never mixes scenes. The current scene comes first, which spares the player
    // a scene change when it has a match.
    if (std::shared_ptr<configs::SceneData> scene =
            FindObjectOnAvailableScenes<configs::ItemStack>(list, stack, &FindAllObjectsContaining)) {
        return std::make_shared<TutorialHintFixedObjects>(list, true, scene);
    }
    if (ExpeditionSystem* system = ExpeditionSystem::Instance()) {
        for (const std::shared_ptr<ExpeditionMultiCraft>& node :
             system->ActiveNodesOfType<ExpeditionMultiCraft>()) {
            const auto& recipes = node->multiCraft->recipes;
            // One matching recipe is enough, and the first active node that has one wins. The hint
            // then covers all buildings of that node, whichever of its recipes makes the stack.
            if (std::any_of(recipes.begin(), recipes.end(),
                            [&stack](const configs::MultiCraftRecipe& r) { return r.product == stack; })) {
                return std::make_shared<TutorialHintFixedObjects>(node->multiCraft->buildings, true, nullptr);
            }
        }
    }
    // With this message as the last resort the method returns a hint in every case, so its callers
    // need not expect none.
    return Message(std::make_shared<korv::localization::Lkey<>>(QuestTutorialKeys::ObstacleNotExists));
}

std::shared_ptr<TutorialHint> QuestGuidance::FindExpeditionProducingItem(
    const std::shared_ptr<configs::ItemData>& item) {
    const configs::ItemStack target = configs::ItemStack::Item(item.get(), 1);
    ExpeditionSystem* system = ExpeditionSystem::Instance();
    if (system == nullptr) return nullptr;
    for (ActiveExpedition* expedition : system->GetAllActiveExpeditions()) {
        for (const std::shared_ptr<ExpeditionBehaviour>& behaviour : expedition->allActive()) {
            // Both the running behaviour and its config node must be of the need-resources kind:
            // the node supplies the rewards, the behaviour the hint.
            auto* resources = dynamic_cast<ExpeditionNeedResources*>(behaviour.get());
            const auto* node = resources != nullptr
                                   ? dynamic_cast<const configs::ENodeNeedResources*>(behaviour->node().get())
                                   : nullptr;
            // The test for empty steps must come before back(), which is undefined on an empty
            // list.
            if (node == nullptr || node->GetSteps().empty()) continue;
            // Rewards of earlier steps do not count. With three steps where the item is a reward
            // of the second, the node is passed over.
            const auto& rewards = node->GetSteps().back().rewards;
            // The first matching node ends the search, even if it has no hint to give.
            if (std::find(rewards.begin(), rewards.end(), target) != rewards.end())
                return resources->GetTutorial();
        }
    }
    return nullptr;
}

std::shared_ptr<TutorialHint> QuestGuidance::DailyQuestTutorial(
    const configs::DailyQuestExerciseData* exercise, const configs::GeneratedQuestProgressBase& progress) {
    if (exercise == nullptr) return nullptr;
    if (dynamic_cast<const configs::DailyQuestCompleteOrderExercise*>(exercise) != nullptr) {
        return Tutorial(ScriptedTutorials::OpenOrderboardScreen(false), true);
    }
    if (dynamic_cast<const configs::DailyQuestCollectAnimalsExercise*>(exercise) != nullptr) {
        // The generated record names the animal, and the flag makes the lookup fail when its
        // config is missing.
        return FindOrBuildBuildingTutorial(
            configs::GameData::Get<configs::AnimalData>(progress.itemId, true).get(), {});
    }
    if (const auto* finish = dynamic_cast<const configs::DailyQuestFinishRecipeExercise*>(exercise)) {
        // Any recipe counts for such a goal, so this returns before the record is read;
        // TargetRecipeOf would fail if the record named no existing collection.
        if (finish->unspecific) return Tutorial(ScriptedTutorials::PointOnCraftBuilding(), true);
        return RecipeHint(TargetRecipeOf(progress));
    }
    // A crop is grown by a recipe as well, so the record's itemId and fileId name it in the same
    // way as for a crafted item.
    if (dynamic_cast<const configs::DailyQuestCollectCropExercise*>(exercise) != nullptr)
        return RecipeHint(TargetRecipeOf(progress));
    if (dynamic_cast<const configs::DailyQuestFinishCropAnyExercise*>(exercise) != nullptr) {
        return Tutorial(ScriptedTutorials::PointOnFarmField(), true);
    }
    if (const auto* fuel = dynamic_cast<const configs::DailyQuestFuelProductionExercise*>(exercise)) {
        // The building comes from the exercise itself, not from the player's record as with
        // animals.
        return FindOrBuildBuildingTutorial(fuel->fuelEntity.get(), {});
    }
    if (dynamic_cast<const configs::DailyQuestCompletePartyExercise*>(exercise) != nullptr) {
        return Tutorial(ScriptedTutorials::OpenRelationsScreen(nullptr), true);
    }
    if (dynamic_cast<const configs::DailyQuestPlaneCompleteOrder*>(exercise) != nullptr ||
        dynamic_cast<const configs::DailyQuestSendPlaneExercise*>(exercise) != nullptr) {
        return Tutorial(ScriptedTutorials::OpenPlaneScreen(), true);
    }
    // Takes the whole item route, so the result may be none, a message or a hint on another scene,
    // and its walks are built with onHomeScene false, unlike the ones created directly here.
    if (const auto* collect = dynamic_cast<const configs::DailyQuestCollectItemExercise*>(exercise))
        return AcquireItemTutorial(collect->target);
    if (dynamic_cast<const configs::DailyQuestTraderExercise*>(exercise) != nullptr) {
        return std::make_shared<TutorialHintHomeSceneObject<TraderEntityBehaviour>>();
    }
    // An exercise of a kind not handled above gets no hint.
    return nullptr;
}

}  // namespace tamrows::client
