#include "client/features/expeditions/hints/quest_guidance.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <map>
#include <span>
#include <tuple>
#include <utility>

#include "client/scene/scene_utils.h"
#include "client/visuals/math/math_utils.h"
#include "client/visuals/math/world_utils.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world/player_control.h"
#include "client/world/world_controller.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// A lambda, so that the scans inline it.
constexpr auto Spawned = [](const EntityController* entity) {
    return entity != nullptr && entity->spawnState() == ObjectSpawnState::Spawned;
};

// The spawned entity nearest to `focus` in the flat plane among [first, last), the earlier one on
// equal distance; `first` is spawned.
EntityController* NearestSpawned(std::vector<EntityController*>::const_iterator first, std::vector<EntityController*>::const_iterator last,
                                 engine::math::Vector2 focus) {
    EntityController* result = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (; first != last; ++first) {
        EntityController* entity = *first;
        if (!Spawned(entity)) continue;
        const float d = MathUtils::SquareDistance(focus, WorldUtils::WorldTo2dPos(entity->position()));
        if (d < best) {
            best = d;
            result = entity;
        }
    }
    return result;
}

// A cloud's cost on the distance map as the search compares it: an unreached cloud (0) costs the
// most.
float CloudCost(const std::int32_t* map, CloudId cloud) {
    const std::int32_t value = map[static_cast<std::size_t>(cloud)];
    return static_cast<float>(value == 0 ? INT_MAX : value);
}

// Kept out of line: the handler scan runs only for an entity that would become the choice, and
// the walk below keeps its values in registers around it.
[[gnu::noinline]] bool IsSecret(const EntityController& entity) { return entity.GetHandler<ISecretEntity>() != nullptr; }

// The hidden pass's choice: the entity, its cheapest cloud (None for an uncovered entity) and
// that cloud's cost (+infinity without one).
struct HiddenChoice {
    EntityController* entity = nullptr;
    CloudId cloud = CloudId::None;
    float value = std::numeric_limits<float>::infinity();
    // Where the walk met a spawned entity and stopped (then the rest is unset); else the end.
    std::vector<EntityController*>::const_iterator spawned;
};

// The first of the cheapest of `clouds` (not empty) and its cost.
[[gnu::noinline]] std::pair<CloudId, float> Cheapest(std::span<const CloudId> clouds, const std::int32_t* map) {
    std::pair<CloudId, float> cheapest{clouds.front(), CloudCost(map, clouds.front())};
    for (const CloudId cloud : clouds.subspan(1)) {
        const float value = CloudCost(map, cloud);
        if (value < cheapest.second) cheapest = {cloud, value};
    }
    return cheapest;
}

// The hidden pass over [first, last): secret entities are skipped; an uncovered entity is taken
// only while nothing is chosen; an entity whose cheapest cloud costs strictly less than the
// choice's becomes the choice (the same as offering its clouds one by one). It stops at the first
// spawned entity, since then the spawned ones decide. One table read per entity in one cloud; out
// of line, so that its walk has the registers to itself.
[[gnu::noinline]] HiddenChoice ChooseHidden(std::vector<EntityController*>::const_iterator first,
                                            std::vector<EntityController*>::const_iterator last, const SceneClouds& clouds,
                                            const std::vector<std::int32_t>& map) {
    EntityController* chosen = nullptr;
    CloudId chosenCloud = CloudId::None;
    float best = std::numeric_limits<float>::infinity();
    // The map has one entry per cloud, so every cloud id of the tables indexes it.
    const std::int32_t* costs = map.data();
    const std::span<const CloudId> groupOf = clouds.PlayableGroupTable();
    // The rare cases are marked so that the common step (an entity in one cloud that is not
    // cheaper) runs straight through.
    for (; first != last; ++first) {
        EntityController* entity = *first;
        if (entity == nullptr) [[unlikely]] continue;
        if (entity->spawnState() == ObjectSpawnState::Spawned) [[unlikely]] return {.spawned = first};
        const auto object = static_cast<std::size_t>(static_cast<std::uint32_t>(entity->id));
        CloudId cloud = CloudId::None;
        if (object < groupOf.size()) [[likely]] cloud = groupOf[object];
        float value = 0;
        if (static_cast<std::int32_t>(cloud) < 0) [[unlikely]] {
            if (cloud == CloudId::None) {
                if (chosen == nullptr && !IsSecret(*entity)) chosen = entity;
                continue;
            }
            std::tie(cloud, value) = Cheapest(clouds.PlayableGroupIds(entity->id), costs);
        } else {
            value = CloudCost(costs, cloud);
        }
        if (value < best && !IsSecret(*entity)) [[unlikely]] {
            chosen = entity;
            chosenCloud = cloud;
            best = value;
        }
    }
    return {chosen, chosenCloud, best, last};
}

}  // namespace

EntityController* QuestGuidance::FindNearestEntity(const std::vector<EntityController*>& entities, std::vector<ClientCloud*>* path,
                                                   const std::vector<EntityController*>* fallbackEntities) {
    WorldController* world = WorldController::Instance();
    const engine::math::Vector2 focus = world != nullptr ? world->cameraController.worldFocus() : engine::math::Vector2{};
    if (path != nullptr) path->clear();

    // One walk decides when the first entity is hidden: it chooses among the hidden ones until it
    // meets a spawned one (none spawned: the usual case when a hint points under the clouds), so
    // the distance map is computed first then. The spawn state is read directly (the same as
    // spawned()), the clouds from flat tables; the handler scan for secret entities runs only for
    // an entity that would become the result.
    const auto first = std::find_if(entities.begin(), entities.end(), [](const EntityController* entity) { return entity != nullptr; });
    if (first != entities.end() && Spawned(*first)) return NearestSpawned(first, entities.end(), focus);

    GameScene* scene = TutorialHint::CurrentWorldScene();
    SceneClouds* clouds = scene != nullptr ? &scene->clouds() : nullptr;
    std::vector<std::int32_t> map;
    HiddenChoice choice;
    if (clouds != nullptr) {
        map = clouds->ComputeCurrentDistanceMap(nullptr);
        choice = ChooseHidden(first, entities.end(), *clouds, map);
        if (choice.spawned != entities.end()) return NearestSpawned(choice.spawned, entities.end(), focus);
    } else {
        // Without a scene no entity is covered: the first one that is not secret.
        const auto spawned = std::find_if(first, entities.end(), Spawned);
        if (spawned != entities.end()) return NearestSpawned(spawned, entities.end(), focus);
        const auto uncovered = std::find_if(first, entities.end(), [](const EntityController* entity) {
            return entity != nullptr && !IsSecret(*entity);
        });
        if (uncovered != entities.end()) choice.entity = *uncovered;
    }
    if (fallbackEntities != nullptr && !fallbackEntities->empty() && choice.value > 1000) {
        return FindNearestEntity(*fallbackEntities, path, nullptr);
    }
    if (path != nullptr && clouds != nullptr && choice.cloud != CloudId::None) clouds->MapToPath(map, clouds->GetGroup(choice.cloud), *path);
    return choice.entity;
}

std::optional<std::vector<ClientCloud*>> QuestGuidance::GetGhostPath(const std::vector<EntityController*>& entities) {
    std::vector<ClientCloud*> path;
    (void)FindNearestEntity(entities, &path, nullptr);
    if (path.empty()) return std::nullopt;
    return path;
}

std::optional<std::vector<ClientCloud*>> QuestGuidance::GetGhostPath(const std::vector<configs::SceneIdRef>& entities) {
    std::vector<EntityController*> resolved;
    for (const configs::SceneIdRef& reference : entities) {
        if (EntityController* entity = SceneUtils::TryResolve(reference)) resolved.push_back(entity);
    }
    return GetGhostPath(resolved);
}

EntityController* QuestGuidance::NearestEntity(const std::vector<EntityController*>& entities) {
    const engine::math::Vector3 focus = PlayerControl::GetFocusPosition();
    EntityController* result = nullptr;
    float best = std::numeric_limits<float>::infinity();
    bool any = false;
    for (EntityController* entity : entities) {
        float key = std::numeric_limits<float>::infinity();
        if (entity != nullptr) key = MathUtils::SquareDistance(focus, entity->position()) + (entity->spawned() ? 0.0f : 10000.0f);
        if (!any || key < best) {
            any = true;
            best = key;
            result = entity;
        }
    }
    return result;
}

std::shared_ptr<TutorialHintFixedObjects> QuestGuidance::ShowNearestObstacle() {
    GameScene* scene = TutorialHint::CurrentWorldScene();
    if (scene == nullptr) return nullptr;
    std::vector<EntityController*> candidates;
    for (ObstacleBehaviour* obstacle : scene->GetEntitiesRaw<ObstacleBehaviour>(false)) {
        if (EntityController* controller = obstacle->controller()) candidates.push_back(controller);
    }
    EntityController* nearest = FindNearestEntity(candidates, nullptr, nullptr);
    if (nearest == nullptr) return nullptr;
    return std::make_shared<TutorialHintFixedObjects>(
        configs::SceneIdRef(scene->attachedSceneData.Get(), static_cast<std::int32_t>(nearest->id)));
}

std::shared_ptr<configs::SceneData> QuestGuidance::SelectBestScene(const std::vector<std::shared_ptr<configs::SceneData>>& scenes) {
    const GameScene* current = TutorialHint::CurrentWorldScene();
    const configs::SceneData* currentData = current != nullptr ? current->attachedSceneData.Get().get() : nullptr;
    std::shared_ptr<configs::SceneData> remembered;
    for (const std::shared_ptr<configs::SceneData>& scene : scenes) {
        if (scene == nullptr || scene.get() == currentData) return scene;
        configs::ISceneAccessToken* token = nullptr;
        if (QuestTutorials::CanAccessScene(*scene, token)) {
            remembered = scene;
        } else if (remembered == nullptr) {
            remembered = scene;
        }
    }
    return remembered;
}

std::vector<std::pair<std::shared_ptr<configs::SceneData>, const configs::SceneProgress*>> QuestGuidance::AvailableScenes() {
    std::vector<std::pair<std::shared_ptr<configs::SceneData>, const configs::SceneProgress*>> found;
    if (korv::Profile::current() == nullptr) return found;
    const modules::Scenes& scenes = modules::Scenes::InstanceReadonly();
    if (scenes.scene != nullptr) found.emplace_back(scenes.scene, scenes.FindProgress(scenes.scene.get()));
    for (const auto& [scene, progress] : scenes.scenes) {
        if (scene == nullptr || scene == scenes.scene || progress == nullptr || !progress->CanAccessScene()) continue;
        found.emplace_back(scene, progress.get());
    }
    return found;
}

std::shared_ptr<configs::SceneData> QuestGuidance::FindObstaclesOnAvailableScenes(const Obstacles& obstacles,
                                                                                 std::vector<configs::SceneIdRef>& listToFill) {
    return FindObjectOnAvailableScenes<Obstacles>(listToFill, obstacles, &FindObstaclesOnScene);
}

namespace {

bool Cleared(const configs::SceneProgress* progress, std::int32_t id) {
    return progress != nullptr && progress->cleared[static_cast<SceneId>(id)];
}

// The scene's extra record of an object, or none (the records are sorted by id).
const configs::SceneObstacleExtraData* ExtraOf(const configs::SceneData& scene, std::int32_t id) {
    const auto found = std::lower_bound(scene.obstacleExtras.begin(), scene.obstacleExtras.end(), static_cast<SceneId>(id),
                                        [](const configs::SceneObstacleExtraData& extra, SceneId key) { return extra.id < key; });
    return found != scene.obstacleExtras.end() && found->id == static_cast<SceneId>(id) ? &*found : nullptr;
}

}  // namespace

void QuestGuidance::FindObstaclesOnScene(const std::shared_ptr<configs::SceneData>& scene, const configs::SceneProgress* progress,
                                         const Obstacles& obstacles, std::vector<configs::SceneIdRef>& listToFill) {
    if (scene == nullptr) return;
    bool unlockedFound = false;
    for (std::size_t i = 0; i < scene->entities.size(); ++i) {
        const auto id = static_cast<std::int32_t>(i);
        const auto* config = dynamic_cast<const configs::ClearableObjectData*>(scene->entities[i].get());
        if (config == nullptr || Cleared(progress, id) || !scene->ObjectExists(id)) continue;
        if (std::none_of(obstacles.begin(), obstacles.end(), [config](const auto& o) { return o.get() == config; })) continue;
        const configs::SceneObstacleExtraData* extra = ExtraOf(*scene, id);
        const bool locked = extra != nullptr && extra->prerequisite != nullptr && !extra->prerequisite->completed();
        if (locked) {
            if (!unlockedFound) listToFill.emplace_back(scene, id);
            continue;
        }
        if (!unlockedFound) {
            listToFill.clear();
            unlockedFound = true;
        }
        listToFill.emplace_back(scene, id);
    }
}

void QuestGuidance::FindAllObjectsContaining(const std::shared_ptr<configs::SceneData>& scene, const configs::SceneProgress* progress,
                                             const configs::ItemStack& stack, std::vector<configs::SceneIdRef>& listToFill) {
    if (scene == nullptr) return;
    GameScene* world = TutorialHint::CurrentWorldScene();
    const GameScene* loaded = world != nullptr && world->attachedSceneData.Get() == scene ? world : nullptr;
    const auto append = [&](std::int32_t id) {
        if (loaded == nullptr || loaded->GetEntity(static_cast<SceneId>(id)) != nullptr) listToFill.emplace_back(scene, id);
    };
    const auto holds = [&stack](const std::vector<configs::ItemStack>& rewards) {
        return std::find(rewards.begin(), rewards.end(), stack) != rewards.end();
    };
    std::map<const configs::ClearableObjectData*, bool> contains;
    for (std::size_t i = 0; i < scene->entities.size(); ++i) {
        const auto id = static_cast<std::int32_t>(i);
        const auto* config = dynamic_cast<const configs::ClearableObjectData*>(scene->entities[i].get());
        if (config == nullptr || Cleared(progress, id)) continue;
        auto found = contains.find(config);
        if (found == contains.end()) found = contains.emplace(config, holds(config->GetRewards())).first;
        if (found->second) append(id);
    }
    for (const configs::SceneObstacleExtraData& extra : scene->obstacleExtras) {
        const auto id = static_cast<std::int32_t>(extra.id);
        if (Cleared(progress, id)) continue;
        const auto* config = id >= 0 && static_cast<std::size_t>(id) < scene->entities.size()
                                 ? dynamic_cast<const configs::ClearableObjectData*>(scene->entities[static_cast<std::size_t>(id)].get())
                                 : nullptr;
        const auto known = contains.find(config);
        if (config != nullptr && known != contains.end() && known->second) continue;
        if (holds(extra.rewards)) append(id);
    }
}

}  // namespace tamrows::client
