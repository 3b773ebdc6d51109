/*
 * Computes how many rewards are ready from the stored start time and the production config, and
 * bases the icons, the view state, the tap and the speed-up on that. AmountReady is the centre: it
 * returns the count and, through `next`, the moment of the following reward. UpdateOverheadUi
 * passes that moment to the controller, so the view is updated again when it comes. A tap with
 * rewards ready and a paid speed-up both go through Collect.
 */
#include "client/world_objects/home/simple_production_entity_behaviour.h"

#include "client/presentation/reward_icons.h"
#include "client/widgets/speedup_tooltip.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world/game_scene.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

korv::Timestamp SimpleProductionEntityBehaviour::start() const {
    const GameScene* game = scene();
    const configs::SceneProgress* progress = game != nullptr ? game->progress() : nullptr;
    std::int32_t stored = 0;
    if (progress != nullptr) (void)progress->odata.TryGetValue(id(), stored);
    return korv::Timestamp(stored);
}

std::int32_t SimpleProductionEntityBehaviour::AmountReady(korv::Timestamp& next) const {
    // Set first, so callers that pass a fresh Timestamp read Never when there is no config.
    next = korv::Timestamp::Never;
    return production ? production->AmountReady(start(), next) : 0;
}

void SimpleProductionEntityBehaviour::OnAttach(GameScene& attached) {
    // A production already set, for example by the copy constructor, is kept. The lookup comes
    // before the base OnAttach, so the config is in place while that runs.
    if (!production) {
        if (const auto config = attached.attachedSceneData.Get()) {
            production = config->GetEntityData<configs::SimpleProduction>(static_cast<std::int32_t>(id()));
        }
    }
    BuildingEntityBehaviour::OnAttach(attached);
}

std::shared_ptr<configs::EntityData> SimpleProductionEntityBehaviour::GetSceneData() const { return production; }

void SimpleProductionEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    korv::Timestamp next;
    const std::int32_t ready = AmountReady(next);
    if (ready < 1 || !production) {
        ui.ClearContent();
    } else {
        // One copy of the reward per ready unit: 2 ready gives a list of two equal stacks. The
        // check above also keeps a count below 1 out of the unsigned cast.
        ui.SetIcons(std::vector<configs::ItemStack>(static_cast<std::size_t>(ready), production->rewards), IconTooltipSkin::DefaultBlack);
    }
    if (EntityController* entity = controller()) entity->ScheduleUpdateViewState(next);
}

std::optional<std::string> SimpleProductionEntityBehaviour::GetBaseViewState() const {
    korv::Timestamp next;
    (void)AmountReady(next);
    // With some slots ready and others still filling, `next` lies ahead and the object still shows
    // as in progress.
    if (next == korv::Timestamp::Never || next.Passed()) return std::nullopt;
    return InProgressStateName;
}

void SimpleProductionEntityBehaviour::Tap(engine::ui::PointerData*) {
    EntityBehaviour::Tap(false);
    korv::Timestamp next;
    if (AmountReady(next) >= 1) {
        AwaitableExtensions::Eat(Collect(0));
        return;
    }
    (void)SpeedupTooltip::Show(*this, false);
    if (EntityController* entity = controller()) entity->CentrifyCamera();
}

korv::Task<void> SimpleProductionEntityBehaviour::Collect(std::int32_t speedupCash) {
    EntityController* entity = controller();
    // Without a controller there is no entity to lock and no scene token for the request.
    if (entity == nullptr) co_return;
    // Held in the coroutine's frame, so the entity stays locked until the request and the rewards
    // are done.
    home_detail::FlowLocks locks;
    locks.entity = entity->Lock(false);
    auto request = std::make_shared<modules::Scenes::Interact>();
    request->obj = entity->sceneToken();
    request->speedupCash = speedupCash;
    (void)co_await home_detail::CollectRewards(*this, request);
}

korv::Duration SimpleProductionEntityBehaviour::duration() const {
    return production ? production->duration : korv::Duration::Zero;
}

korv::Timestamp SimpleProductionEntityBehaviour::endTime() const {
    korv::Timestamp next;
    // Null as soon as one reward is ready, even while later slots fill; without a config it is
    // Never.
    return AmountReady(next) >= 1 ? korv::Timestamp::Null : next;
}

void SimpleProductionEntityBehaviour::Speedup(std::int32_t cash) { AwaitableExtensions::Eat(Collect(cash)); }

korv::localization::LStringPtr SimpleProductionEntityBehaviour::speedupHeader() const {
    if (!production) return nullptr;
    // Points at the caption but shares ownership of the config, which therefore lives at least as
    // long as the returned header.
    return korv::localization::LStringPtr(production, &production->caption);
}

const ISourceTag* SimpleProductionEntityBehaviour::source() const { return production.get(); }

}  // namespace tamrows::client
