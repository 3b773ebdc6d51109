/*
 * Shows and collects what a production node has made so far. ReadyCount is the common source: it
 * gives the number of finished items and, through its argument, the time of the next change.
 * State, view, tap and overhead icons each call it afresh. A collection and a paid speed-up both
 * go through the node's Complete, the latter under the screen lock.
 */
#include "client/features/expeditions/map_objects/production_behaviour.h"

#include <memory>
#include <vector>

#include "client/features/expeditions/behaviours/entity_lock_hold.h"
#include "client/kernel/reward_spawn_plan.h"
#include "client/widgets/speedup_tooltip.h"
#include "client/world/entity/world_ui.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

std::int32_t ExpeditionProductionBehaviour::ReadyCount(korv::Timestamp& next) const {
    return nodeBehaviour()->productionNode()->AmountReady(nodeBehaviour()->progress().get(), next);
}

configs::AttractorObjectState ExpeditionProductionBehaviour::objectState() const {
    korv::Timestamp next;
    return ReadyCount(next) >= 1 ? configs::AttractorObjectState::Ready : configs::AttractorObjectState::None;
}

korv::Duration ExpeditionProductionBehaviour::duration() const { return nodeBehaviour()->productionNode()->duration; }

korv::Timestamp ExpeditionProductionBehaviour::endTime() const {
    const std::shared_ptr<configs::ExpeditionNodeProgress>& record = nodeBehaviour()->progress();
    // Here the record's time is the start of the run, so the duration is added: 12:00 and 30
    // minutes end at 12:30. Without a record the run counts from now.
    return (record != nullptr ? record->t : korv::Timestamp::Now()) + duration();
}

void ExpeditionProductionBehaviour::Speedup(std::int32_t cash) { AwaitableExtensions::Eat(SpeedupUnderLock(cash)); }

korv::Task<void> ExpeditionProductionBehaviour::SpeedupUnderLock(std::int32_t cash) {
    // The node behaviour outlives the wait through the shared pointer held here.
    const std::shared_ptr<ExpeditionProduction> node = expedition;
    const expeditions::ScreenLockHold lock;
    co_await node->Complete(cash, *this);
}

korv::localization::LStringPtr ExpeditionProductionBehaviour::speedupHeader() const {
    return std::make_shared<korv::localization::Lkey<>>(nodeBehaviour()->productionNode()->entityName);
}

void ExpeditionProductionBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    korv::Timestamp next;
    // Never with nothing ready means there is no timer to speed up, so the tap goes to Complete as
    // well instead of opening the tooltip.
    if (ReadyCount(next) >= 1 || next == korv::Timestamp::Never) {
        AwaitableExtensions::Eat(nodeBehaviour()->Complete(0, *this));
        return;
    }
    (void)SpeedupTooltip::Show(*this, false);
}

std::optional<std::string> ExpeditionProductionBehaviour::GetOverriddenViewState() const {
    korv::Timestamp next;
    if (ReadyCount(next) < 1) return std::nullopt;
    return nodeBehaviour()->productionNode()->readyViewState;
}

void ExpeditionProductionBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    korv::Timestamp next;
    const std::int32_t ready = ReadyCount(next);
    if (ready < 1) {
        ui.ClearContent();
    } else {
        // Objects turn Ready at one finished item, so the scene's attractor registry is told on
        // each redraw with something to collect.
        if (GameScene* current = scene()) CharacterAttractorRegistry::Of(*current).NotifyAttractorsChanged();
        if (const configs::ExpeditionItem* item = RewardSpawner::GetExpeditionItemOrGroup(*nodeBehaviour()->productionNode())) {
            std::vector<std::shared_ptr<Icon>>& icons = WorldUIHolder::TempIconList();
            // One icon per finished item, so 3 ready items give three equal icons. The list is a
            // reused one; assign replaces whatever it held before.
            icons.assign(static_cast<std::size_t>(ready), item->icon);
            ui.SetIcons(icons, IconTooltipSkin::DefaultBlack);
        } else {
            ui.ClearContent();
        }
    }
    // Runs in the empty and the ready case alike, since more items may finish while some already
    // wait.
    if (EntityController* owner = controller()) owner->ScheduleUpdateViewState(next);
}

}  // namespace tamrows::client
