/*
 * Derives a building's look, tap result and paid speed-up from one timestamp, the growth timer the
 * node behaviour keeps under the controller's scene id. Null means idle, a passed time finished
 * and a later one still producing. Nothing is cached here, so each call asks the node again.
 */
#include "client/features/expeditions/map_objects/multi_production_behaviour.h"

#include "client/features/expeditions/behaviours/entity_lock_hold.h"
#include "client/features/expeditions/map_objects/detail/timed_production.h"
#include "client/widgets/speedup_tooltip.h"
#include "shared/economy/global_keys.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

korv::localization::LStringPtr ProductionHeader(const korv::localization::Lkey<>& recipeName) {
    return GlobalKeys::Production[std::make_shared<korv::localization::Lkey<>>(recipeName)];
}

korv::Timestamp MultiProductionBehaviour::timer() const {
    const EntityController* entity = EntityBehaviour::controller();
    return entity != nullptr ? nodeBehaviour()->GetGrowthTimer(static_cast<configs::SceneIdRef>(*entity)) : korv::Timestamp::Null;
}

void MultiProductionBehaviour::Speedup(std::int32_t cash) { AwaitableExtensions::Eat(SpeedupUnderLock(cash)); }

// The controller is checked before the lock is taken, so a building without one never blocks the
// screen. The lock object lives in the coroutine's frame: it stays held across the wait for the
// collection and goes on both later exits, also when the node returns no request.
korv::Task<void> MultiProductionBehaviour::SpeedupUnderLock(std::int32_t cash) {
    EntityController* entity = EntityBehaviour::controller();
    if (entity == nullptr) co_return;
    const expeditions::ScreenLockHold lock;
    std::shared_ptr<modules::Expedition::CompleteNode> request = nodeBehaviour()->Speedup(entity->sceneToken(), cash);
    if (request == nullptr) co_return;
    co_await map_objects_detail::CollectAtBuilding(std::move(request), *this, nodeBehaviour()->node());
}

korv::localization::LStringPtr MultiProductionBehaviour::speedupHeader() const {
    return ProductionHeader(nodeBehaviour()->multiProduction().recipeName);
}

void MultiProductionBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    const korv::Timestamp end = timer();
    if (end.IsNull() || end.Passed()) {
        (void)MultiProductionFarmScreen::Show(*this);
        return;
    }
    (void)SpeedupTooltip::Show(*this, true);
}

std::optional<std::string> MultiProductionBehaviour::GetOverriddenViewState() const {
    const korv::Timestamp end = timer();
    // Only Null drops the override; a finished batch still has its end time and goes on to
    // GrowthView.
    if (end.IsNull()) return std::nullopt;
    const configs::ENodeMultiProduction& node = nodeBehaviour()->multiProduction();
    return map_objects_detail::GrowthView(EntityBehaviour::controller(), end, node.duration, node.inProgressStates, node.readyState);
}

}  // namespace tamrows::client
