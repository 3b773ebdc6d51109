/*
 * Holds the separate steps of a blast for the code that runs explosives: marking the targets,
 * locking them, dropping the rewards from the server's answer, playing a sound and emptying the
 * excavation queue. The steps do not call one another, so their order is up to the caller.
 * Obstacles and entities can vanish between steps, hence the null tests and object references
 * throughout.
 */
#include "client/world_objects/explosives/detail/blast_steps.h"

#include <span>

#include "client/kernel/random_choice.h"
#include "client/presentation/audio_clip.h"
#include "client/presentation/audio_utils.h"
#include "client/presentation/reward_icons.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/content/obstacle_effect.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world_objects/clearing/clearable_entity_behaviour.h"
#include "client/world_objects/clearing/obstacle_queue_system.h"
#include "client/world_objects/detail/loaded_singleton.h"
#include "client/world_objects/obstacle_behaviour.h"

namespace tamrows::client::detail {

namespace {

void SetEffect(ObstacleBehaviour& obstacle, bool selected) {
    RendererGroup* group = obstacle.rendererGroup();
    if (group == nullptr) return;
    const auto parameters = LoadedSingleton<GameFeelParameters>();
    // Deselecting and a missing parameters asset both end in null, which leaves the group without
    // a current effect.
    group->setCurrentEffect(selected && parameters ? &parameters->obstacleSelected : nullptr);
}

}  // namespace

void MarkObstacle(ObstacleBehaviour* obstacle) {
    if (obstacle == nullptr) return;
    SetEffect(*obstacle, true);
    engine::core::SceneObject& object = obstacle->Owner();
    // The highlight above is applied even to an inactive obstacle, but the particle effect is not.
    // An effect already among the children also stops here, so marking an obstacle twice does not
    // stack copies.
    if (!object.ActiveInHierarchy() || obstacle->FindInChildren<ObstacleEffect>(true) != nullptr) return;
    const auto content = LoadedSingleton<GlobalContent>();
    const ObstacleEffect* prototype = content ? content->dynamiteEffect.Get() : nullptr;
    if (prototype == nullptr) return;
    engine::core::SceneObject& copy = object.Table().Instantiate(prototype->Owner(), &object);
    // The copy brings the prototype's own rotation and active flag with it; both are set
    // explicitly before the effect plays.
    copy.localRotation = engine::math::Quaternion::Identity();
    copy.SetActive(true);
    if (auto* effect = copy.Get<ObstacleEffect>()) effect->Play();
}

void UnmarkObstacle(ObstacleBehaviour* obstacle) {
    if (obstacle == nullptr) return;
    SetEffect(*obstacle, false);
    if (auto* effect = obstacle->FindInChildren<ObstacleEffect>(true)) effect->Stop();
}

void ObstacleLocks::Lock(const std::vector<engine::core::ObjectRef<ObstacleBehaviour>>& obstacles) {
    for (const auto& held : obstacles) {
        ObstacleBehaviour* obstacle = held.Get();
        EntityController* entity = obstacle != nullptr ? obstacle->controller() : nullptr;
        if (entity == nullptr) continue;
        // Locks are added to those already held, and an obstacle listed twice is locked twice;
        // Release disposes of every handle, so the two stay balanced.
        held_.push_back({entity, entity->Lock(false)});
    }
}

void ObstacleLocks::Release() {
    for (Held& held : held_) {
        // The handle calls into its entity: one destroyed meanwhile is left alone.
        if (held.entity.Get() != nullptr && held.lock) held.lock->Dispose();
    }
    // Emptying the list makes a second Release do nothing.
    held_.clear();
}

void DropEntityRewards(GameScene* scene, const modules::Scenes::RewardsPerObjectResponse& answer) {
    if (scene == nullptr) return;
    for (const auto& [id, stacks] : answer.entityRewards) {
        EntityController* entity = scene->GetEntity(id);
        if (entity == nullptr) continue;
        const engine::core::ObjectRef<EntityController> held(entity);
        entity->UpdateState(UpdateViewMode::Animate);
        // Updating the state may destroy the entity. In that case only its own rewards are skipped
        // and the loop goes on with the next one.
        if (held.Get() == nullptr) continue;
        RewardIcons::SpawnRewards(stacks, entity->Owner(), nullptr, RewardSpawnAnimation::Drop);
        if (auto* clearable = entity->GetBehaviour<ClearableEntityBehaviour>()) clearable->NotifyCleared(false);
    }
}

void PlayBlastSound(const std::vector<std::string>& clips) {
    // One clip is picked at random, which needs at least one element, so an empty list returns
    // first and stays silent.
    if (clips.empty()) return;
    AudioUtils::PlayUi(AudioClipByGuid(Random(std::span<const std::string>(clips))));
}

void ClearExcavationQueue() {
    if (ObstacleQueueSystem* queue = ObstacleQueueSystem::Instance()) queue->ClearExcavationQueue();
}

}  // namespace tamrows::client::detail
