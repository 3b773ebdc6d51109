/*
 * Registers the offer wall's front while the component lives and keeps a working copy of the
 * stored notification record, written back at the day reset.
 */
#include "client/sdk/ads/offerwall_controller.h"

#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

OfferwallController::OfferwallController() : timer_(Action([this] { UpdateDay(); })) {}

OfferwallController::~OfferwallController() { IOfferwallFront::Unregister(this); }

void OfferwallController::OnCreated() {
    SingletonBehaviour<OfferwallController>::OnCreated();
    IOfferwallFront::Register(this);
}

void OfferwallController::OnDestroying() {
    IOfferwallFront::Unregister(this);
    SingletonBehaviour<OfferwallController>::OnDestroying();
}

void OfferwallController::OnStart() { notificationShowInfo_ = NotificationShowInfoEvent::Get(); }

// Also the timer's callback, so each run schedules the next; without a profile it is not scheduled
// again. It writes back the copy OnStart loaded, so OnStart must come first or the stored showTime
// is overwritten.
void OfferwallController::UpdateDay() {
    notificationShowInfo_.count = 0;
    NotificationShowInfoEvent::Get() = notificationShowInfo_;
    LocalStorage::Save();
    onUpdateNotification_.Invoke();
    if (korv::Profile* profile = korv::Profile::current()) {
        timer_.Schedule(profile->GetModule<modules::DailyBonus>(true).nextRewardTime());
    }
}

}  // namespace tamrows::client
