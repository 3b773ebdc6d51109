/*
 * Runs one use of a hand-placed dynamite as a coroutine that buys, instantiates, positions,
 * explodes, sends the request and shows the rewards. While the position tool is up, UpdatePosition
 * keeps markedCandidates equal to the latest preview, and the flow later locks that same list. The
 * scene and the dynamite can vanish during a wait, so the flow keeps ObjectRefs and resolves them
 * again before it uses either. Scope guards own the cleanup: leaving the flow at any point drops
 * the locks, and removes the object unless the blast succeeded.
 */
#include "client/world_objects/explosives/dynamite_behaviour.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/presentation/reward_icons.h"
#include "client/presentation/vibration.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/game_scene_object_pool.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world_objects/detail/engine_wait.h"
#include "client/world_objects/detail/loaded_singleton.h"
#include "client/world_objects/explosives/detail/blast_steps.h"
#include "client/world_objects/explosives/explosion_calculator.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

// Null without a world controller or without a current scene; each caller tests for it.
GameScene* CurrentScene() {
    WorldController* world = WorldController::Instance();
    return world != nullptr ? world->currentScene() : nullptr;
}

// Destroys the dynamite object when the use ends early (cancelled, nothing to blow up, a refused
// request, a failure), unless the blast went through.
struct DestroyUnlessKept {
    // Resolved only in the destructor, because the object may already be gone when the flow ends.
    engine::core::ObjectRef<DynamiteBehaviour> dynamite;
    bool keep = false;
    ~DestroyUnlessKept() {
        if (DynamiteBehaviour* held = dynamite.Get(); held != nullptr && !keep) held->Destroy();
    }
};

}  // namespace

korv::localization::StaticKeyClass DynamiteBehaviour::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "DynamiteBehaviour";
    type.fields = {StaticKeyField::Key("NothingToExplode", NothingToExplode)};
    return type;
}

void DynamiteBehaviour::PlaceRegularDynamite() { AwaitableExtensions::Eat(PlaceRegularDynamiteFlow()); }

korv::Task<void> DynamiteBehaviour::PlaceRegularDynamiteFlow() {
    const configs::DynamiteConfig* config = configs::DynamiteConfig::Instance();
    if (config == nullptr) co_return;
    // Read once: a purchase does not send the flow back to the count.
    const std::int32_t power = config->dynamitePower;
    const float radius = config->dynamiteRadius;
    // A missing item config counts as owning none, so both cases lead to the purchase.
    if (config->dynamite == nullptr || config->dynamite->inventoryCount() == 0) {
        const bool bought = co_await WorldObjectServices::Current().purchaseDynamite();
        if (!bought) co_return;
    }

    // Looked up after the purchase wait, so a scene change during the purchase cannot leave a
    // stale pointer here.
    GameScene* scene = CurrentScene();
    const auto content = detail::LoadedSingleton<GlobalContent>();
    if (scene == nullptr || !content || !content->dynamite.IsSet()) co_return;
    const engine::core::ObjectRef<GameScene> sceneRef(scene);
    engine::core::SceneObject* made = co_await BundlerImageUtils::InstantiateAsync(content->dynamite, &scene->GetServiceObjectContainer());
    if (made == nullptr) co_return;
    made->SetActive(true);
    // From here on each early co_return destroys the instance through the guard. The search
    // includes inactive children.
    DestroyUnlessKept guard{made->FindInChildren<DynamiteBehaviour>(true)};
    // Without the component the guard holds nothing to destroy, so the instance has to be removed
    // by hand.
    if (guard.dynamite.Get() == nullptr) {
        made->Table().Destroy(made);
        co_return;
    }

    // An empty position means nothing was placed. The wait can also outlast the object or the
    // scene, so all three are tested before the blast is computed.
    const std::optional<engine::math::Vector3> position = co_await WorldObjectServices::Current().showMapPositionTool(*guard.dynamite.Get());
    scene = sceneRef.Get();
    if (!position || guard.dynamite.Get() == nullptr || scene == nullptr) co_return;

    // Emptied only once a position is confirmed; a cancelled placement leaves the queue as it was.
    detail::ClearExcavationQueue();
    // Unlike the preview, this list respects the cloud groups, so it can be empty while obstacles
    // were highlighted.
    const std::vector<ObjectWithGroup> blast = ExplosionCalculator::CalculateExplosion(*scene, *position, radius, power);
    // No request goes out in this case. The box is not awaited, so the guard removes the dynamite
    // while the message is still being shown.
    if (blast.empty()) {
        auto box = std::make_shared<MessageBoxPopupParams>(std::make_shared<korv::localization::Lkey<>>(NothingToExplode),
                                                           std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Warning));
        (void)MessageBoxPopup::Show(box);
        co_return;
    }

    // Declared after the guard and before the obstacle locks: destruction runs in reverse, so an
    // early end frees the obstacles first, then the screen, then destroys the dynamite.
    const detail::ScreenLockHold screen{ScreenController::LockScreen()};
    // The last preview, not the blast list: a predicted obstacle the blast does not reach is
    // locked and unlocked all the same.
    detail::ObstacleLocks locks;
    locks.Lock(guard.dynamite.Get()->markedCandidates);
    guard.dynamite.Get()->Explode();
    detail::PlayBlastSound(content->sounds.dynamiteUse);
    (void)co_await detail::WaitEngineSeconds(*guard.dynamite.Get(), guard.dynamite.Get()->delay);
    Vibration::Vibrate();

    // The delay may have outlasted the scene, and the request needs its data. The list computed
    // before the explosion is sent unchanged.
    scene = sceneRef.Get();
    if (scene == nullptr) co_return;
    auto request = std::make_shared<modules::Scenes::DynamiteClear>();
    request->scene = scene->attachedSceneData.Get();
    request->obstacles = blast;
    const std::shared_ptr<modules::Scenes::RewardsPerObjectResponse> answer = co_await *request;
    // A missing answer and a refusal end alike: keep is still false, so the dynamite goes and the
    // locks are released with no rewards shown.
    if (!answer || !answer->success()) co_return;

    if (DynamiteBehaviour* dynamite = guard.dynamite.Get()) {
        (void)co_await detail::WaitEngineSeconds(*dynamite, dynamite->spawnRewardDelay);
    }
    // Resolved again after the reward delay. Losing the dynamite skips only its own reward icons;
    // the entities below still receive their drops.
    if (DynamiteBehaviour* dynamite = guard.dynamite.Get()) {
        RewardIcons::SpawnRewards(*answer, dynamite->Owner(), RewardSpawnAnimation::Drop);
    }
    detail::DropEntityRewards(sceneRef.Get(), *answer);
    // Released after the entities have refreshed and dropped their stacks, so they stay locked
    // until then. The later release by the destructor finds nothing left to unlock.
    locks.Release();
    if (DynamiteBehaviour* dynamite = guard.dynamite.Get()) {
        // Hands the removal over to the timed life component; with keep left false the guard would
        // destroy the object at once and cut the explosion short.
        guard.keep = true;
        if (auto* life = dynamite->Owner().Get<SceneNodeTimedLife>()) life->SetEnabled(true);
    }
}

// Updates the highlight by comparing the old list with the new one, so obstacles in both keep
// their running effect. With A and B marked and a prediction of B and C, B's old slot is nulled, C
// is marked, A is unmarked and the list becomes B, C.
bool DynamiteBehaviour::UpdatePosition(engine::math::Vector3 position, const TerrainComponent* plane) {
    Owner().SetPosition(position);
    GameScene* scene = CurrentScene();
    ClientCloud* cloud = nullptr;
    const bool valid = scene != nullptr && scene->PositionClear(position, plane, 0.3f, cloud);
    const auto parameters = detail::LoadedSingleton<GameFeelParameters>();
    // A valid spot passes null, and so does an invalid one while the parameters are not loaded.
    if (RendererGroup* group = rendererGroup.Get()) group->setCurrentEffect(!valid && parameters ? &parameters->cantPlace : nullptr);

    std::vector<engine::core::ObjectRef<ObstacleBehaviour>> marked;
    // Without a scene the new list stays empty, so everything marked before is unmarked below.
    if (scene != nullptr) {
        const configs::DynamiteConfig* config = configs::DynamiteConfig::Instance();
        const float radius = config != nullptr ? config->dynamiteRadius : 0;
        const std::int32_t power = config != nullptr ? config->dynamitePower : 0;
        for (ObstacleBehaviour* obstacle : ExplosionCalculator::GetExplosionPrediction(*scene, position, radius, power)) {
            marked.emplace_back(obstacle);
            const auto old = std::find_if(markedCandidates.begin(), markedCandidates.end(),
                                          [obstacle](const auto& held) { return held.Get() == obstacle; });
            if (old != markedCandidates.end()) {
                // Still highlighted: its effect runs on, and it is not unmarked below.
                *old = nullptr;
            } else {
                detail::MarkObstacle(obstacle);
            }
        }
    }
    // The slots not nulled above are the obstacles that left the preview. This must run before the
    // new list replaces the old one.
    for (const auto& left : markedCandidates) detail::UnmarkObstacle(left.Get());
    markedCandidates = std::move(marked);
    return valid;
}

// The flag is ignored: applying and cancelling remove the highlight alike.
void DynamiteBehaviour::FinishEditing(bool) {
    for (const auto& held : markedCandidates) detail::UnmarkObstacle(held.Get());
}

bool DynamiteBehaviour::HitTest(engine::math::Vector2 screenPos) {
    GameScene* scene = CurrentScene();
    return scene != nullptr && scene->RaycastAgainst(Owner(), screenPos);
}

// Each part is optional; a missing one is skipped and the other still switches.
void DynamiteBehaviour::Explode() {
    if (engine::core::SceneObject* charge = unexploded.Get()) charge->SetActive(false);
    if (engine::core::SceneObject* shown = explosion.Get()) shown->SetActive(true);
}

// Takes the whole object, not just this component, so a caller must resolve its reference again
// afterwards.
void DynamiteBehaviour::Destroy() { Owner().Table().Destroy(&Owner()); }

}  // namespace tamrows::client
