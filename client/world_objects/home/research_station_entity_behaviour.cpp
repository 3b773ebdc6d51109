/*
 * Derives the station's whole state from the module's end time: Null is idle, a time ahead is
 * running, a passed one is finished. The view state, the overhead item and the tap each read
 * endTime() anew, so no copy of the state can go stale. Refresh is the meeting point of the module
 * subscription and the timer, and arms that timer for the step from running to finished. A tap on
 * a finished research and a paid speed-up share Finish and differ only in the cash.
 */
#include "client/world_objects/home/research_station_entity_behaviour.h"

#include "client/gui/core/screen_controller.h"
#include "client/presentation/reward_icons.h"
#include "client/widgets/speedup_tooltip.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/modules/home/research_station.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {
// Null without a current profile; endTime() turns that into Null, so the station then behaves as
// idle.
const modules::ResearchStation* Station() {
    return korv::Profile::current() != nullptr ? &modules::ResearchStation::InstanceReadonly() : nullptr;
}
}  // namespace

korv::Timestamp ResearchStationEntityBehaviour::endTime() const {
    const modules::ResearchStation* station = Station();
    return station != nullptr ? station->endTime : korv::Timestamp::Null;
}

void ResearchStationEntityBehaviour::Refresh() {
    if (EntityController* entity = controller()) entity->UpdateState(UpdateViewMode::Instant);
    const korv::Timestamp end = endTime();
    // A passed end is not scheduled, so the Refresh that the timer itself triggers does not arm it
    // again. The timer is null before spawn and after despawn.
    if (refreshTimer_ && !end.IsNull() && !end.Passed()) refreshTimer_->Schedule(end);
}

std::optional<std::string> ResearchStationEntityBehaviour::GetBaseViewState() const {
    const korv::Timestamp end = endTime();
    // Idle and finished share the default view state; the overhead item tells them apart.
    if (end.IsNull() || end.Passed()) return std::nullopt;
    return InProgressStateName;
}

void ResearchStationEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    ui.ClearContent();
    const korv::Timestamp end = endTime();
    // Station() needs no null check here: without a module endTime() would have returned Null.
    if (!end.IsNull() && end.Passed()) ui.SetIcons(Station()->item, IconTooltipSkin::DefaultBlack);
}

void ResearchStationEntityBehaviour::Tap(engine::ui::PointerData*) {
    EntityBehaviour::Tap(false);
    const korv::Timestamp end = endTime();
    EntityController* entity = controller();
    if (end.IsNull()) {
        HomeObjectServices::Current().researchStationScreen();
        if (entity != nullptr) entity->CentrifyCamera();
    } else if (!end.Passed()) {
        (void)SpeedupTooltip::Show(*this, false);
        if (entity != nullptr) entity->CentrifyCamera();
    } else {
        // The time has already passed, so nothing is paid.
        AwaitableExtensions::Eat(Finish(0));
    }
}

korv::Task<void> ResearchStationEntityBehaviour::Finish(std::int32_t cash) {
    // Lives in the coroutine's frame, so the screen stays locked across the co_await until the
    // flow ends.
    home_detail::FlowLocks locks;
    locks.screen = ScreenController::LockScreen();
    auto request = std::make_shared<modules::ResearchStation::Finish>();
    request->cash = cash;
    (void)co_await home_detail::CollectRewards(*this, request);
}

void ResearchStationEntityBehaviour::Speedup(std::int32_t cash) { AwaitableExtensions::Eat(Finish(cash)); }

korv::localization::LStringPtr ResearchStationEntityBehaviour::speedupHeader() const {
    const modules::ResearchStation* station = Station();
    if (station == nullptr) return nullptr;
    return std::make_shared<korv::localization::Lkey<>>(ItemStackExtensions::GetName(station->item));
}

korv::localization::LStringPtr ResearchStationEntityBehaviour::speedupSubtext() const {
    // Points at the static text with an empty owner: the pointer is not null, yet nothing is
    // counted or freed through it.
    return korv::localization::LStringPtr(korv::localization::LStringPtr(), &TooltipText);
}

const configs::ISpeedupable& ResearchStationEntityBehaviour::speedupData() const {
    const std::shared_ptr<configs::ResearchStationData> data = configs::ResearchStationData::Instance();
    return data ? static_cast<const configs::ISpeedupable&>(*data) : configs::ISpeedupable::Empty();
}

const ISourceTag* ResearchStationEntityBehaviour::source() const { return controller(); }

void ResearchStationEntityBehaviour::OnSpawn() {
    BuildingEntityBehaviour::OnSpawn();
    // Created before the subscription, so a Refresh caused by a module change finds a timer to
    // arm.
    refreshTimer_ = std::make_unique<Timer>(Action([this] { Refresh(); }));
    moduleSubscription_ = modules::ResearchStation::Changed([this] { Refresh(); });
}

void ResearchStationEntityBehaviour::OnDespawn() {
    BuildingEntityBehaviour::OnDespawn();
    moduleSubscription_ = korv::Subscription();
    refreshTimer_.reset();
}

}  // namespace tamrows::client
