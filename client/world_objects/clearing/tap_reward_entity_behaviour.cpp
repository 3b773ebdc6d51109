/*
 * Turns a tap on a reward object into a clear that skips the digging. The tap role is open only
 * while the object is uncleared and its required nodes are reached. The tap then bounces the
 * object and starts the clear without waiting for its end.
 */
#include "client/world_objects/clearing/tap_reward_entity_behaviour.h"

#include "client/visuals/content/game_feel_parameters.h"
#include "client/world/game_scene.h"
#include "client/world/world_services.h"
#include "client/world_objects/detail/loaded_singleton.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

TapRewardEntityBehaviour::TapRewardEntityBehaviour(const TapRewardEntityBehaviour& other)
    : ClearableEntityBehaviour(other),
      IEntityTapHandler(other),
      detail::RoleShouldHandle<IEntityTapHandler>(other),
      detail::RoleShouldHandle<IEntitySpawnHandler>(other),
      rewards(other.rewards),
      requireNodes(other.requireNodes),
      playBounceOnTap(other.playBounceOnTap) {}

const ObjectTemplateReference* TapRewardEntityBehaviour::GetClearVfx() const {
    if (!playBounceOnTap) return nullptr;
    // The parameters are held by the catalogue while loaded; the reference is read at once.
    static std::shared_ptr<GameFeelParameters> held;
    // The static owner keeps the parameters alive after the return, because the returned pointer
    // points inside them.
    held = detail::LoadedSingleton<GameFeelParameters>();
    return held ? &held->obstacleClearConfig.clearAnyTapRewardVfx : nullptr;
}

bool TapRewardEntityBehaviour::ShouldHandleAs(detail::HandlerRole<IEntityTapHandler>) const {
    if (cleared()) return false;
    for (const auto& node : requireNodes) {
        // A null entry counts as not reached and refuses the tap, while an empty list passes.
        if (node == nullptr || !WorldServices::Current().expeditionNodeCompletedOrTargeted(*node, controller())) return false;
    }
    return true;
}

void TapRewardEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    if (playBounceOnTap) PlayBounceAnim();
    const GameScene* game = scene();
    const auto data = game != nullptr ? game->attachedSceneData.Get() : nullptr;
    // Without tap-reward data under this object's id, the tap ends after the bounce and no clear
    // starts.
    if (!data || !data->GetEntityData<configs::MapTapRewardData>(static_cast<std::int32_t>(id()))) return;
    AwaitableExtensions::Eat(Clear(true, ClearAnimationMode::Skipped));
}

}  // namespace tamrows::client
