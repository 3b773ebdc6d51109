/*
 * Hands out a node's rewards and keeps the overhead display and the cooldown timer in step with
 * the node's progress record. The record's time feeds both the countdown and the timer, which
 * updates the entity when it fires. A tap on a ready reward completes the node, after which the
 * record is read again to arm the timer for the next round. Spawning, Refresh and a taken reward
 * all arm the same timer, and despawning disarms it.
 */
#include "client/world_objects/features/energy_generator_behaviour.h"

#include "client/presentation/reward_icons.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/features/detail/node_completion.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

configs::ExpeditionNodeProgress* EnergyGeneratorBehaviour::progress() const { return node ? node->GetNodeProgress() : nullptr; }

void EnergyGeneratorBehaviour::OnCreated() {
    EntityBehaviourWithAttachedNode::OnCreated();
    const engine::core::ObjectRef<EnergyGeneratorBehaviour> self(this);
    // The timer is created once here and reused; the other methods only schedule or unschedule it.
    // Its callback holds a reference, so firing after the object's destruction does nothing.
    timer_ = std::make_unique<Timer>(Action([self] {
        if (EnergyGeneratorBehaviour* behaviour = self.Get()) {
            if (EntityController* entity = behaviour->controller()) entity->UpdateState();
        }
    }));
}

void EnergyGeneratorBehaviour::OnSpawn() {
    if (const configs::ExpeditionNodeProgress* record = progress(); record != nullptr && timer_) timer_->Schedule(record->t);
}

void EnergyGeneratorBehaviour::OnDespawn() {
    if (timer_) timer_->Unschedule();
}

void EnergyGeneratorBehaviour::Refresh() {
    if (EntityController* entity = controller()) entity->UpdateState();
    if (const configs::ExpeditionNodeProgress* record = progress(); record != nullptr && timer_) timer_->Schedule(record->t);
}

void EnergyGeneratorBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    const configs::ExpeditionNodeProgress* record = progress();
    // The null check comes first because the branches below dereference the record.
    if (!node || record == nullptr || node->completed()) {
        ui.ClearContent();
    } else if (node->CanTakeReward(record)) {
        const auto* reward = node->GetCurrentReward(*record);
        if (reward != nullptr) {
            ui.SetIcons(reward->energy, IconTooltipSkin::DefaultBlack);
        } else {
            // A node that reports a takeable reward but yields no reward entry shows nothing,
            // instead of keeping the old content.
            ui.ClearContent();
        }
    } else {
        detail::ShowTimerIcons(ui, record->t);
    }
}

void EnergyGeneratorBehaviour::Tap(engine::ui::PointerData* pointer) {
    // Uses the same CanTakeReward test as the overhead display, so a tap during the countdown
    // sends no request.
    if (!node || !node->CanTakeReward(progress())) {
        EntityBehaviour::Tap(pointer);
        return;
    }
    AwaitableExtensions::Eat(TakeReward());
}

korv::Task<void> EnergyGeneratorBehaviour::TakeReward() {
    const engine::core::ObjectRef<EnergyGeneratorBehaviour> self(this);
    const auto response = co_await detail::CompleteNodeLocked(*this, node, "EnergyGeneratorBehaviour");
    EnergyGeneratorBehaviour* behaviour = self.Get();
    if (behaviour == nullptr || response == nullptr) co_return;
    // Runs after the helper has finished with the entity lock, and before the rewards drop.
    if (EntityController* entity = behaviour->controller()) entity->UpdateState();
    RewardIcons::SpawnRewards(*response, behaviour->Owner(), RewardSpawnAnimation::Drop);
    // A completed node has no further reward to wait for, so its timer stays unarmed.
    if (!behaviour->node->completed()) {
        if (const configs::ExpeditionNodeProgress* record = behaviour->progress(); record != nullptr && behaviour->timer_) {
            behaviour->timer_->Schedule(record->t);
        }
    }
    // This class's own Tap hides the base overloads, so the bool one has to be named through
    // EntityBehaviour.
    behaviour->EntityBehaviour::Tap(true);
}

}  // namespace tamrows::client
