/*
 * Runs the cat bed from its placement's advertisement record, which decides whether it stands,
 * shows its icon, attracts characters and what a tap does. Placement updates, ad availability and
 * a timer set to the next showing all lead to Refresh, which updates the entity and ends the cat's
 * action. The listeners live from OnAttach and the timer from the first OnSpawn, both until
 * OnDestroying.
 */
#include "client/world_objects/home/cat_bed_entity_behaviour.h"

#include <vector>

#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

std::shared_ptr<modules::AdvertisementProgress> CatBedEntityBehaviour::progress() const {
    // Without a placement or a current profile there is no record; the callers treat that null as
    // no advertisement to offer.
    if (!placement || korv::Profile::current() == nullptr) return nullptr;
    return modules::Advertisement::InstanceReadonly().GetProgress(*placement);
}

void CatBedEntityBehaviour::OnAttach(GameScene& scene) {
    // The service callbacks capture an ObjectRef, so a call that comes after the bed is gone does
    // nothing.
    const engine::core::ObjectRef<CatBedEntityBehaviour> self(this);
    const auto refresh = [self] {
        if (CatBedEntityBehaviour* bed = self.Get()) bed->Refresh();
    };
    placementsListener_ = WorldObjectServices::Current().onPlacementsUpdated(refresh);
    adsListener_ = WorldObjectServices::Current().onAdsAvailable(refresh);
    EntityBehaviour::OnAttach(scene);
}

void CatBedEntityBehaviour::OnSpawn() {
    EntityBehaviour::OnSpawn();
    // Created once and kept over later spawns. Its action captures this directly, which is why
    // OnDestroying resets the timer before the base teardown.
    if (!timer_) timer_ = std::make_unique<Timer>(Action([this] { Refresh(); }));
    ScheduleNextShow();
}

void CatBedEntityBehaviour::OnDestroying() {
    timer_.reset();
    placementsListener_.reset();
    adsListener_.reset();
    EntityBehaviour::OnDestroying();
}

void CatBedEntityBehaviour::ScheduleNextShow() {
    const std::shared_ptr<modules::AdvertisementProgress> record = progress();
    // Without a record the timer is left as it was.
    if (timer_ && record) timer_->Schedule(record->nextShowTime);
}

void CatBedEntityBehaviour::Refresh() {
    if (EntityController* entity = controller()) entity->UpdateState();
    // The cat is a separate scene object and may be missing, so it is looked up at each refresh.
    if (EntityController* cat = catController.Get()) cat->ExitAction();
}

void CatBedEntityBehaviour::OnAdsWatched() {
    if (EntityController* entity = controller()) entity->UpdateState();
    // The watched video may have moved nextShowTime, so the timer is armed again from the record
    // as it stands now.
    ScheduleNextShow();
    Refresh();
}

bool CatBedEntityBehaviour::CanAttract() const {
    const std::shared_ptr<modules::AdvertisementProgress> record = progress();
    // A record implies a set placement, because progress() returns null without one, so placement
    // can be dereferenced here.
    return record != nullptr && record->showCount < placement->GetCountPerDay();
}

void CatBedEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    const std::shared_ptr<modules::AdvertisementProgress> record = progress();
    // The icon needs all three: a record, a rewarded ad ready to play and a next showing that has
    // come. Otherwise a null icon is passed on.
    const bool watchable = record && WorldObjectServices::Current().rewardedAvailable() && record->nextShowTime.Passed();
    home_detail::ShowOverheadIcon(ui, watchable ? icon : nullptr);
}

void CatBedEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    const std::shared_ptr<modules::AdvertisementProgress> record = progress();
    if (!record) return;
    // The limit is the number of reward entries: with three, a showCount of 2 still opens the
    // screen and 3 floats the message. nextShowTime is not consulted, so the screen also opens
    // while the bed waits.
    if (record->showCount < static_cast<std::int32_t>(placement->rewards.size())) {
        WorldObjectServices::Current().showMeatballScreen(*this);
    } else {
        ShowMessage(NoMoreAdsToday, false);
    }
}

}  // namespace tamrows::client
