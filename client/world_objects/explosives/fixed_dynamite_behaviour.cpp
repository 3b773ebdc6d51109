/*
 * Drives a dynamite that already stands in the scene: the first tap charges it, highlights the
 * predicted obstacles and opens the confirmation, and a tap while it is charged pays and sets it
 * off. The tap flow, the confirmation's close handler and the explosion share the charged flag,
 * the exploding flag and the obstacle list. The close handler reads the exploding flag to decide
 * whether the highlight stays. After each wait the explosion resolves the objects it still needs
 * again, and scope guards undo the locks and the flag on an early end.
 */
#include "client/world_objects/explosives/fixed_dynamite_behaviour.h"

#include <optional>
#include <string>

#include "client/gui/core/screen_controller.h"
#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/presentation/vibration.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world/game_scene.h"
#include "client/world_objects/detail/engine_wait.h"
#include "client/world_objects/detail/loaded_singleton.h"
#include "client/world_objects/explosives/detail/blast_steps.h"
#include "client/world_objects/explosives/explosion_calculator.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/source_tag.h"

namespace tamrows::client {

namespace {

// The source of the blast's cash: ("fixedDynamite", the scene's item id, 0).
class FixedDynamiteSource final : public ISourceTag {
public:
    explicit FixedDynamiteSource(std::int32_t scene) : scene_(scene) {}
    std::optional<std::string> sourceType() const override { return "fixedDynamite"; }
    std::int32_t sourceId() const override { return scene_; }
    std::int32_t sourceExtra() const override { return 0; }

private:
    std::int32_t scene_;
};

}  // namespace

// Marks the blast under way from the paid cash on; a blast that ends before the rules took it
// (a refusal, a failure) takes the mark back, so closing the tooltip unmarks the obstacles again.
struct FixedDynamiteBehaviour::ExplodingMark {
    engine::core::ObjectRef<FixedDynamiteBehaviour> dynamite;
    bool done = false;
    // Raised on construction and lowered by the destructor unless done is set, so each early
    // return after the payment is covered.
    explicit ExplodingMark(FixedDynamiteBehaviour& owner) : dynamite(&owner) { owner.exploding_ = true; }
    ~ExplodingMark() {
        if (FixedDynamiteBehaviour* held = dynamite.Get(); held != nullptr && !done) held->exploding_ = false;
    }
};

korv::localization::StaticKeyClass FixedDynamiteBehaviour::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "FixedDynamiteBehaviour";
    type.fields = {StaticKeyField::Key("Clear", Clear)};
    return type;
}

// Copies only the authored values. The charge, the exploding flag and the obstacle list are left
// out, so a copy does not inherit a use in progress.
FixedDynamiteBehaviour::FixedDynamiteBehaviour(const FixedDynamiteBehaviour& other)
    : EntityBehaviour(other),
      radius(other.radius),
      energy(other.energy),
      cashCost(other.cashCost),
      unexplode(other.unexplode),
      explosionAnim(other.explosionAnim),
      delay(other.delay),
      destroyDelay(other.destroyDelay) {}

std::shared_ptr<configs::SceneDynamiteData> FixedDynamiteBehaviour::GetSceneData() const {
    auto data = std::make_shared<configs::SceneDynamiteData>();
    data->id = id();
    data->radius = radius;
    data->energy = energy;
    data->cashCost = cashCost;
    return data;
}

void FixedDynamiteBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    // Explode turns the flag off before it refreshes the entity, so the price is no longer set
    // once the blast is under way.
    if (showTooltip) ui.SetIcons(configs::ItemStack::Cash(cashCost), IconTooltipSkin::CashGreen);
}

bool FixedDynamiteBehaviour::shouldSpawn() const {
    const GameScene* game = scene();
    // Its own id is looked up among the cleared obstacles, so a used dynamite stops spawning.
    // Without a scene it counts as not cleared.
    return game == nullptr || !game->clouds().ObstacleCleared(id());
}

void FixedDynamiteBehaviour::Tap(engine::ui::PointerData*) { AwaitableExtensions::Eat(TapFlow()); }

korv::Task<void> FixedDynamiteBehaviour::TapFlow() {
    GameScene* game = scene();
    if (game == nullptr) co_return;
    // Rebuilt on each tap, so the locks of a blast use the prediction made at the tap that set it
    // off.
    _obstacles.clear();
    for (ObstacleBehaviour* obstacle : ExplosionCalculator::GetExplosionPrediction(*game, position(), radius, energy)) {
        _obstacles.emplace_back(obstacle);
    }
    // Either branch below can outlast this object, so the base tap at the end goes through the
    // reference and not through this.
    const engine::core::ObjectRef<FixedDynamiteBehaviour> self(this);
    if (Charged) {
        co_await Explode();
    } else {
        // Set before the confirmation is awaited: a further tap while it is open must find the
        // dynamite charged and take the other branch.
        Charged = true;
        detail::ClearExcavationQueue();
        HighlightObstacles();
        co_await ShowFixedDynamiteConfirm(*this);
    }
    if (FixedDynamiteBehaviour* dynamite = self.Get()) dynamite->EntityBehaviour::Tap(true);
}

void FixedDynamiteBehaviour::HighlightObstacles() {
    for (const auto& held : _obstacles) {
        ObstacleBehaviour* obstacle = held.Get();
        // Obstacles inactive in the hierarchy are not highlighted, though they stay in the list
        // and are still locked by a blast.
        if (obstacle != nullptr && obstacle->Owner().ActiveInHierarchy()) detail::MarkObstacle(obstacle);
    }
}

void FixedDynamiteBehaviour::OnConfirmClosed() {
    Charged = false;
    // The charge is gone either way, but during a blast the highlight stays on the obstacles about
    // to be hit.
    if (exploding_) return;
    for (const auto& held : _obstacles) detail::UnmarkObstacle(held.Get());
}

korv::Task<void> FixedDynamiteBehaviour::Explode() {
    // Cleared before the first wait, so a tap during the payment starts a new preview instead of a
    // second explosion.
    Charged = false;
    GameScene* game = scene();
    const std::shared_ptr<configs::SceneData> sceneData = game != nullptr ? game->attachedSceneData.Get() : nullptr;
    if (game == nullptr || !sceneData) co_return;
    const engine::core::ObjectRef<GameScene> sceneRef(game);
    const engine::core::ObjectRef<FixedDynamiteBehaviour> self(this);
    // Kept in a local because the payment receives only a raw pointer, and the object has to live
    // until that wait is over.
    const auto source = std::make_shared<FixedDynamiteSource>(static_cast<std::int32_t>(sceneData->itemId));
    const bool paid = co_await UserGlobal::EnsureEnoughCash(source.get(), cashCost, true);
    // Nothing has been locked or marked yet, so these exits have nothing to undo.
    if (!paid || self.Get() == nullptr || sceneRef.Get() == nullptr) co_return;

    // Declared before the locks and therefore destroyed after them: on an early end the obstacles
    // and the screen are freed before the flag drops.
    ExplodingMark mark(*this);
    const detail::ScreenLockHold screen{ScreenController::LockScreen()};
    showTooltip = false;
    if (EntityController* entity = controller()) entity->UpdateState();
    detail::ClearExcavationQueue();
    // An empty list is sent all the same: the price is paid and the object is used up.
    const std::vector<ObjectWithGroup> blast = ExplosionCalculator::CalculateExplosion(*game, position(), radius, energy);
    detail::ObstacleLocks locks;
    locks.Lock(_obstacles);
    // Swapped only when both are set, so the charge is not hidden with nothing to replace it.
    if (explosionAnim.Get() != nullptr && unexplode.Get() != nullptr) {
        explosionAnim.Get()->SetActive(true);
        unexplode.Get()->SetActive(false);
    }
    if (const auto content = detail::LoadedSingleton<GlobalContent>()) detail::PlayBlastSound(content->sounds.fixedDynamiteUse);
    (void)co_await detail::WaitEngineSeconds(*this, delay);
    // Ending here sends no request; the guards release the locks and take the exploding mark back.
    if (self.Get() == nullptr || sceneRef.Get() == nullptr) co_return;

    auto request = std::make_shared<modules::Scenes::FixedDynamiteClear>();
    request->dynamiteId = id();
    request->scene = sceneData;
    request->obstacles = blast;
    const std::shared_ptr<modules::Scenes::RewardsPerObjectResponse> answer = co_await *request;
    FixedDynamiteBehaviour* dynamite = self.Get();
    if (dynamite == nullptr || !answer || !answer->success()) co_return;
    // Set before the rewards are shown: from here on the blast counts as accepted, and losing the
    // object during the last delay changes nothing about that.
    mark.done = true;
    Vibration::Vibrate();
    RewardIcons::SpawnRewards(*answer, dynamite->Owner(), RewardSpawnAnimation::Drop);
    detail::DropEntityRewards(sceneRef.Get(), *answer);
    (void)co_await detail::WaitEngineSeconds(*dynamite, dynamite->destroyDelay);
    // Released before the final refresh, so the entity updates with the obstacles already
    // unlocked.
    locks.Release();
    // Its id is cleared now: the refresh takes it out of the spawned state.
    if (FixedDynamiteBehaviour* used = self.Get()) {
        if (EntityController* entity = used->controller()) entity->UpdateState();
    }
}

}  // namespace tamrows::client
