/*
 * Two cards draw themselves from the progress record that the advertisement module keeps for a
 * placement, read anew on each pass rather than cached. The rewarded-video card is driven by its
 * button's outcome and by the end of its countdown; both lead to a refresh that sets its
 * visibility and has the bound screen rebuild its lists. The roulette card instead redraws on
 * enabling and on each placement update. Callbacks hold object references that are checked before
 * use, since a card may be gone when they run.
 */
#include "client/gui/core/show_part.h"
#include "client/sdk/placements/placement_teasers.h"

#include "client/gui/text/localization_utils.h"
#include "client/gui/text/ltime_left.h"
#include "client/sdk/placements/ads_placement_system.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

std::shared_ptr<modules::AdvertisementProgress> TeaserRecordOf(const std::shared_ptr<configs::AdvertisementData>& placement) {
    // Without a placement or a current profile there is no record to ask for, and callers take
    // null as nothing to show.
    if (!placement || korv::Profile::current() == nullptr) return nullptr;
    return modules::Advertisement::InstanceReadonly().GetProgress(*placement);
}

}  // namespace

// ---- RewardedVideoTeaser ----

RewardedVideoTeaser::RewardedVideoTeaser(const RewardedVideoTeaser& other)
    : BoundView<IAdsTeaserOwner>(other), data(other.data), timer(other.timer), rewards(other.rewards), videoButton(other.videoButton) {}

std::shared_ptr<modules::AdvertisementProgress> RewardedVideoTeaser::Record() const { return TeaserRecordOf(data.Get()); }

std::optional<korv::Timestamp> RewardedVideoTeaser::WindowEnd() const {
    const auto record = Record();
    // A record implies a placement, so the data can be read without another null check. With a
    // next show time of 12:00 and a duration of two hours, the window ends at 14:00.
    if (!record || data.Get()->showDuration == korv::Duration::Zero) return std::nullopt;
    return record->nextShowTime + data.Get()->showDuration;
}

void RewardedVideoTeaser::OnCreated() {
    BoundView<IAdsTeaserOwner>::OnCreated();
    rewards.InitOnCreate();
    if (RewardVideoButton* button = videoButton.Get()) {
        button->SetData(data.Get());
        const engine::core::ObjectRef<RewardedVideoTeaser> self(this);
        watched_ = button->onRewarded.Subscribe(
            [self](bool isOk) {
                if (RewardedVideoTeaser* teaser = self.Get()) teaser->WatchAd(isOk);
            },
            "RewardedVideoTeaser.WatchAd");
    }
}

void RewardedVideoTeaser::OnEnabled() {
    BoundView<IAdsTeaserOwner>::OnEnabled();
    const auto record = Record();
    if (!record || !record->IsAvailable()) {
        // The scene object is switched off here, before any of the card's parts are filled.
        Owner().SetActive(false);
        return;
    }
    if (LText* label = timer.Get()) {
        const std::optional<korv::Timestamp> end = WindowEnd();
        if (end) {
            const engine::core::ObjectRef<RewardedVideoTeaser> self(this);
            // The countdown's end calls back into the card, which then closes itself without
            // outside polling.
            timeLeft_ = LocalizationUtils::TimeLeftString(*end, [self] {
                if (RewardedVideoTeaser* teaser = self.Get()) teaser->Refresh();
            });
            label->SetText(timeLeft_);
        } else {
            // Clears a countdown left by an earlier enabling.
            label->SetText(korv::localization::LString::FromText(std::string()));
        }
    }
    rewards.SetData(data.Get()->rewards);
    if (RewardVideoButton* button = videoButton.Get()) button->Refresh();
}

void RewardedVideoTeaser::Refresh() {
    const auto record = Record();
    const std::optional<korv::Timestamp> end = WindowEnd();
    // Without a window the offer ends only when the record is no longer available.
    const bool open = record && (end ? !end->Passed() : record->IsAvailable());
    Owner().SetActive(open);
    // Owner() is the scene object and owner() the bound screen, which may be absent.
    if (IAdsTeaserOwner* screen = owner()) screen->FillLists();
}

void RewardedVideoTeaser::WatchAd(bool isOk) {
    if (!isOk) return;
    // The teasers are refreshed before the card so that the request goes out even if the card then
    // hides.
    if (AdsPlacementSystem* system = AdsPlacementSystem::Instance()) system->RefreshTeasers(false);
    Refresh();
}

void RewardedVideoTeaser::OnDestroying() {
    watched_.Reset();
    timeLeft_.reset();
    BoundView<IAdsTeaserOwner>::OnDestroying();
}

// ---- RoulettePlacementTeaser ----

RoulettePlacementTeaser::RoulettePlacementTeaser(const RoulettePlacementTeaser& other)
    : engine::core::Component(other), notification(other.notification), active(other.active), locked(other.locked),
      timer(other.timer) {}

std::shared_ptr<configs::AdvertisementData> RoulettePlacementTeaser::placement() const {
    const configs::AdsGlobalConfig* ads = configs::AdsGlobalConfig::Instance();
    return ads != nullptr ? ads->roulettePlacement : nullptr;
}

void RoulettePlacementTeaser::Refresh() {
    const auto record = TeaserRecordOf(placement());
    if (!record) return;
    const bool available = record->IsAvailable();
    ShowPart(locked, !available);
    ShowPart(active, available);
    ShowPart(notification, available);
    // This countdown has no end callback, so the card unlocks at the next placement update or
    // enabling.
    if (LText* label = timer.Get(); label != nullptr && !available) {
        label->SetText(LocalizationUtils::TimeLeftString(record->nextShowTime));
    }
}

void RoulettePlacementTeaser::OnEnabled() {
    // Drawing comes first because the event reports only later changes.
    Refresh();
    const engine::core::ObjectRef<RoulettePlacementTeaser> self(this);
    if (AdsPlacementSystem* system = AdsPlacementSystem::Instance()) {
        updates_ = system->placementsUpdated.Subscribe(
            [self] {
                if (RoulettePlacementTeaser* teaser = self.Get()) teaser->Refresh();
            },
            "RoulettePlacementTeaser.Refresh");
    }
}

// Updates missed while disabled are made up by the refresh on the next enabling.
void RoulettePlacementTeaser::OnDisabled() { updates_.Reset(); }

}  // namespace tamrows::client
