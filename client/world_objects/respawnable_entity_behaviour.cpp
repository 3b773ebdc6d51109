/*
 * Runs the cooldown of an obstacle that comes back after being cleared. Due decides both the view
 * and what a tap does, while Refresh drives the wait through wait_. Spawning, clearing and a
 * finished speed-up each start a Refresh, and despawning cancels the wait. Work that outlasts a
 * call holds an ObjectRef and looks the behaviour up again, since the object may be gone by then.
 */
#include "client/world_objects/respawnable_entity_behaviour.h"

#include "client/kernel/game_callbacks.h"
#include "client/widgets/speedup_tooltip.h"
#include "client/world/game_scene.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

// Copies the authored names and texts but not wait_, so a copy starts without a pending wait and
// gets its own on its first Refresh.
RespawnableEntityBehaviour::RespawnableEntityBehaviour(const RespawnableEntityBehaviour& other)
    : ObstacleBehaviour(other),
      activeState(other.activeState),
      inactiveState(other.inactiveState),
      speedupHeaderText(other.speedupHeaderText),
      speedupSubtextText(other.speedupSubtextText) {}

RespawnableEntityBehaviour::~RespawnableEntityBehaviour() = default;

korv::Timestamp RespawnableEntityBehaviour::Cooldown() const { return detail::RespawnTime(*this); }

bool RespawnableEntityBehaviour::Due() const { return Cooldown().Passed(); }

korv::Duration RespawnableEntityBehaviour::duration() const {
    const configs::RespawnableObstacleData* config = respawnableData();
    // Zero covers both missing data and a config of another obstacle kind, since respawnableData
    // is a dynamic cast that gives null for either.
    return config != nullptr ? config->timeout : korv::Duration::Zero;
}

std::optional<std::string> RespawnableEntityBehaviour::GetOverriddenViewState() const {
    return Due() ? activeState : inactiveState;
}

korv::Task<void> RespawnableEntityBehaviour::TapFlow(engine::ui::PointerButton button, engine::math::Vector2 screenPos) {
    if (Due()) {
        co_await ObstacleBehaviour::TapFlow(button, screenPos);
        co_return;
    }
    (void)SpeedupTooltip::Show(*this, false);
}

korv::Task<void> RespawnableEntityBehaviour::Refresh() {
    const engine::core::ObjectRef<RespawnableEntityBehaviour> self(this);
    // The callback starts a new Refresh, which evaluates the cooldown again instead of assuming it
    // is over. It captures the weak reference rather than `this`, so a behaviour destroyed in the
    // meantime is skipped.
    return wait_.Refresh(*this, [self] {
        if (RespawnableEntityBehaviour* behaviour = self.Get()) AwaitableExtensions::Eat(behaviour->Refresh());
    }, "RespawnableEntityBehaviour");
}

void RespawnableEntityBehaviour::OnCleared(bool isManualClear) {
    ObstacleBehaviour::OnCleared(isManualClear);
    AwaitableExtensions::Eat(Refresh());
}

void RespawnableEntityBehaviour::OnSpawn() {
    ObstacleBehaviour::OnSpawn();
    AwaitableExtensions::Eat(Refresh());
}

void RespawnableEntityBehaviour::OnDespawn() {
    ObstacleBehaviour::OnDespawn();
    // Without the cancel, a wait begun while spawned could still call back into Refresh after the
    // despawn.
    wait_.Cancel();
}

void RespawnableEntityBehaviour::Speedup(std::int32_t cash) { AwaitableExtensions::Eat(SpeedupFlow(cash)); }

korv::Task<void> RespawnableEntityBehaviour::SpeedupFlow(std::int32_t cash) {
    const engine::core::ObjectRef<RespawnableEntityBehaviour> self(this);
    GameScene* game = scene();
    auto request = std::make_shared<modules::Scenes::SpeedupRespawnable>();
    request->scene = game != nullptr ? game->attachedSceneData.Get() : nullptr;
    request->respawnableId = id();
    request->cash = cash;
    co_await *request;
    // Refresh is reached only if the request did not throw and the behaviour still exists; it then
    // picks up the changed cooldown.
    if (RespawnableEntityBehaviour* behaviour = self.Get()) co_await behaviour->Refresh();
}

}  // namespace tamrows::client
