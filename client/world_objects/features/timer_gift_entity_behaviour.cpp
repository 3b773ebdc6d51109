/*
 * Drives a timed gift from its node's record: no record, a running countdown or a gift ready to be
 * taken. The overhead UI and the tap both branch on the record and on whether its time has passed,
 * so they agree on the phase. OnSpawn creates the refresh timer, UpdateOverheadUi arms it, and its
 * firing updates the entity's state, which swaps the countdown for the complete icon.
 */
#include "client/world_objects/features/timer_gift_entity_behaviour.h"

#include "client/presentation/reward_icons.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/features/detail/node_completion.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

configs::ExpeditionNodeProgress* TimerGiftEntityBehaviour::progress() const { return node ? node->GetNodeProgress() : nullptr; }

bool TimerGiftEntityBehaviour::shouldSpawn() const {
    if (!node) return false;
    // The test is for the presence of an answer, not its value: a processor that answers false
    // returns here and hides the gift even if the node is Available.
    if (const std::optional<bool> processor = WorldObjectServices::Current().timerGiftProcessorActive(*node)) return *processor;
    const configs::NodeState state = node->state();
    return state == configs::NodeState::None || state == configs::NodeState::Available;
}

void TimerGiftEntityBehaviour::OnSpawn() {
    // The timer's action holds an ObjectRef instead of this, so a firing after the behaviour is
    // gone finds null and does nothing.
    const engine::core::ObjectRef<TimerGiftEntityBehaviour> self(this);
    updateTimer_ = std::make_unique<Timer>(Action([self] {
        if (TimerGiftEntityBehaviour* behaviour = self.Get()) {
            if (EntityController* entity = behaviour->controller()) entity->UpdateState();
        }
    }));
}

void TimerGiftEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    const configs::ExpeditionNodeProgress* record = progress();
    if (record == nullptr) {
        ui.ClearContent();
    } else if (record->t.Passed()) {
        const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
        // Without global configs or a complete icon the overhead is cleared, so an old countdown
        // does not stay up.
        std::shared_ptr<Icon> icon = global != nullptr ? global->icons.completeIcon : nullptr;
        if (icon != nullptr) {
            ui.SetIcons(icon, nullptr, false, IconTooltipSkin::DefaultBlack);
        } else {
            ui.ClearContent();
        }
    } else {
        detail::ShowTimerIcons(ui, record->t);
        // With a time 60 seconds ahead, the countdown shows now and the timer fires in 60 seconds.
        // Before the first spawn there is no timer to arm.
        if (updateTimer_) updateTimer_->Schedule(record->t);
    }
}

void TimerGiftEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    const configs::ExpeditionNodeProgress* record = progress();
    // A record exists only when node is set, so this check also covers the dereference of node
    // below.
    if (record == nullptr) return;
    if (!record->t.Passed()) {
        WorldObjectServices::Current().showTimerGiftScreen(*node);
        return;
    }
    AwaitableExtensions::Eat(Open());
}

korv::Task<void> TimerGiftEntityBehaviour::Open() {
    // The entity can be destroyed while the request is awaited. After co_await, members are
    // reached only through the pointer from self.Get(), not through this.
    const engine::core::ObjectRef<TimerGiftEntityBehaviour> self(this);
    const auto response = co_await detail::CompleteNodeLocked(*this, node, "TimerGiftEntityBehaviour");
    TimerGiftEntityBehaviour* behaviour = self.Get();
    // A null response means there are no rewards to spawn, so the flow ends without touching the
    // entity.
    if (behaviour == nullptr || response == nullptr) co_return;
    RewardIcons::SpawnRewards(*response, behaviour->Owner(), RewardSpawnAnimation::Drop);
    if (EntityController* entity = behaviour->controller()) entity->UpdateState();
}

}  // namespace tamrows::client
