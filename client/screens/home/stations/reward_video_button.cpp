/*
 * Drives a button that offers a rewarded video and hides itself whenever the offer cannot be used.
 * Refresh is the central decision: it reads the placement's progress record, then shows the
 * content, or hides it and arms one timed wait that later calls Show or Hide. Placement updates, a
 * finished claim and a completed server update all lead back to Refresh, while news of available
 * ads goes straight to Show. A press runs the ad, whose callback starts the claim coroutine.
 * Callbacks and coroutines hold an ObjectRef and look the button up again before touching it,
 * since it may be gone by then.
 */
#include "client/screens/home/stations/reward_video_button.h"

#include <exception>
#include <string>
#include <utility>

#include "client/gui/text/localization_utils.h"
#include "client/kernel/game_callbacks.h"
#include "client/presentation/reward_icons.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/world_objects/clearing/ads_chest_behaviours.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

void RewardButtonLog(const std::string& text) { korv::Logger::Current().LogError("[RewardVideoButton] " + text); }

}  // namespace

korv::localization::StaticKeyClass RewardVideoButton::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "RewardVideoButton";
    type.fields = {StaticKeyField::Key("NoRewardTitle", NoRewardTitle), StaticKeyField::Key("NoRewardMessage", NoRewardMessage)};
    return type;
}

// The created flag and both listener handles are left out too, so a copy subscribes to nothing
// until its own OnCreated runs.
RewardVideoButton::RewardVideoButton(const RewardVideoButton& other)
    : TouchReactionButton(other), engine::ui::PointerClickReceiver(other), data(other.data), content(other.content),
      amount(other.amount), rewardView(other.rewardView), timeout(other.timeout), buttonIcon(other.buttonIcon) {}

// Cancels the wait here as well, for a button that is destroyed without passing through
// OnDestroying.
RewardVideoButton::~RewardVideoButton() { waitToken_.UnregisterCallback(); }

RewardVideoButton::Placement RewardVideoButton::currentData() const { return settedData_ ? settedData_ : data.Get(); }

std::shared_ptr<modules::AdvertisementProgress> RewardVideoButton::progress() const {
    const Placement placement = currentData();
    // The profile is checked before the Advertisement module is touched, so callers may ask at any
    // time and treat null as not available.
    if (!placement || korv::Profile::current() == nullptr) return nullptr;
    return modules::Advertisement::InstanceReadonly().GetProgress(*placement);
}

bool RewardVideoButton::IsAvailable() const {
    const auto record = progress();
    return record && record->IsAvailable();
}

bool RewardVideoButton::shown() const {
    const engine::core::SceneObject* object = content.Get();
    return object != nullptr && object->ActiveSelf();
}

void RewardVideoButton::SetContentShown(bool value) {
    if (engine::core::SceneObject* object = content.Get()) object->SetActive(value);
}

configs::ItemStack RewardVideoButton::FirstReward() const {
    const Placement placement = currentData();
    // A placement with an empty reward list gives the same None stack as no placement at all, so
    // front() is never called on an empty list.
    return placement && !placement->rewards.empty() ? placement->rewards.front() : configs::ItemStack::None;
}

void RewardVideoButton::SetData(Placement placement) {
    // The placement must be stored first, because Refresh and FirstReward both read it through
    // currentData. Passing null therefore falls back to the authored placement.
    settedData_ = std::move(placement);
    Refresh();
    const configs::ItemStack first = FirstReward();
    if (LText* label = amount.Get()) label->SetText(GlobalKeys::PlusValue[static_cast<float>(first.amount)]);
    if (ItemStackView* view = rewardView.Get()) view->SetData(first);
}

// Keeps at most one wait pending: the old one is cancelled before the new one is armed. The token
// is emptied before the GameCallbacks lookup, so without that service it does not keep naming a
// cancelled wait. Show and Hide are virtual, so calling through the member pointer runs a
// subclass's override.
void RewardVideoButton::WaitFor(korv::Timestamp time, void (RewardVideoButton::*then)()) {
    waitToken_.UnregisterCallback();
    waitToken_ = CallbackToken();
    GameCallbacks* callbacks = GameCallbacks::Instance();
    if (callbacks == nullptr) return;
    const engine::core::ObjectRef<RewardVideoButton> self(this);
    waitToken_ = callbacks->WaitForTime(time, Action([self, then] {
        if (RewardVideoButton* button = self.Get()) (button->*then)();
    }));
}

// Takes the first case that fits. With a next show time of 12:00 and a 30-minute window, an
// unavailable record at 11:50 waits for Show at 12:00, at 12:10 it waits for Hide at 12:30, and at
// 12:40 it arms no new wait. A zero showDuration means there is no window end to wait for.
void RewardVideoButton::Refresh() {
    const Placement placement = currentData();
    const auto record = progress();
    if (!placement || !record) {
        // A wait armed for an earlier placement has nothing left to do.
        waitToken_.UnregisterCallback();
        waitToken_ = CallbackToken();
        SetContentShown(false);
        return;
    }
    if (record->IsAvailable()) {
        Show();
        return;
    }
    SetContentShown(false);
    if (!record->nextShowTime.Passed()) {
        WaitFor(record->nextShowTime, &RewardVideoButton::Show);
        if (LText* label = timeout.Get()) label->SetText(LocalizationUtils::TimeLeftString(record->nextShowTime));
    } else if (placement->showDuration != korv::Duration::Zero && !(record->nextShowTime + placement->showDuration).Passed()) {
        // Inside a show window this button cannot use (a cap, the store or the level): at its end
        // the server restarts the cooldown.
        WaitFor(record->nextShowTime + placement->showDuration, &RewardVideoButton::Hide);
    }
    // Runs last so that it overwrites the cooldown text set above. A cap of 0 means no limit; with
    // a cap of 5, a showCount of 5 switches the label to the day's end while 4 leaves it alone.
    // Only the text changes: a wait armed above stays, and Show checks availability again when it
    // fires.
    const std::int32_t cap = placement->GetCountPerDay();
    if (LText* label = timeout.Get(); label != nullptr && cap != 0 && record->showCount >= cap) {
        label->SetText(LocalizationUtils::TimeLeftString(modules::Advertisement::InstanceReadonly().dayEndTime()));
    }
}

void RewardVideoButton::Show() {
    // Both conditions are tested again here because the callers do not guarantee them: the timed
    // wait knows only that a moment has come, and the ads listener only that an ad is ready.
    if (!WorldObjectServices::Current().rewardedAvailable() || !IsAvailable()) {
        SetContentShown(false);
        return;
    }
    SetContentShown(true);
    if (engine::ui::SpriteImage* icon = buttonIcon.Get()) {
        if (const configs::AdsGlobalConfig* ads = configs::AdsGlobalConfig::Instance()) GlobalContentExtensions::SetIcon(*icon, ads->GetAdsIcon());
    }
}

void RewardVideoButton::Hide() {
    // The content disappears at once, before the server answers, so the button cannot be pressed
    // during the update.
    SetContentShown(false);
    AwaitableExtensions::Eat(HideAsync());
}

korv::Task<void> RewardVideoButton::HideAsync() {
    const Placement placement = currentData();
    if (!placement || korv::Profile::current() == nullptr) co_return;
    const engine::core::ObjectRef<RewardVideoButton> self(this);
    auto request = std::make_shared<modules::Advertisement::Update>();
    request->placements = {placement};
    request->initial = false;
    try {
        co_await *request;
    } catch (const std::exception& error) {
        // Stays hidden until the next refresh.
        RewardButtonLog(std::string("Advertisement.Update failed: ") + error.what());
        co_return;
    }
    // Refresh reads the record again after the update, and so can arm a wait for a new show time.
    if (RewardVideoButton* button = self.Get()) button->Refresh();
}

void RewardVideoButton::OnPointerClick(engine::ui::PointerData&) {
    // The click receiver is this object, not the content, so a press can arrive while the content
    // is hidden and has to be ignored.
    if (!shown()) return;
    onClick.Invoke();
    const engine::core::ObjectRef<RewardVideoButton> self(this);
    WorldObjectServices::Current().showRewarded(currentData(), [self](const WatchedAdInfo& info) {
        // A button destroyed during the show drops the outcome.
        if (RewardVideoButton* button = self.Get()) button->RewardedCallback(info);
    });
}

void RewardVideoButton::RewardedCallback(const WatchedAdInfo& info) { AwaitableExtensions::Eat(RewardedAsync(info)); }

// Takes the ad info by value, because the caller's reference need not last beyond the first
// suspension. An ad that was not watched skips the claim and goes straight to onRewarded with
// false. A request that throws or is refused leaves early, with neither a refresh nor the event.
korv::Task<void> RewardVideoButton::RewardedAsync(WatchedAdInfo info) {
    const engine::core::ObjectRef<RewardVideoButton> self(this);
    const Placement placement = currentData();
    if (info.IsOk() && placement && korv::Profile::current() != nullptr) {
        const auto request = MakeTakeAdReward(placement, info);
        std::shared_ptr<Inventory::RewardsResponse> response;
        try {
            response = co_await *request;
        } catch (const std::exception& error) {
            RewardButtonLog(std::string("Advertisement.TakeReward failed: ") + error.what());
            co_return;
        }
        if (response && !response->success()) {
            RewardButtonLog("Advertisement.TakeReward was refused");
            co_return;
        }
        // A button destroyed during the claim drops the answer: the rewards are the player's,
        // the icons have nowhere to start.
        RewardVideoButton* button = self.Get();
        if (button == nullptr) co_return;
        // The icons start from this button, so they are spawned before Refresh, which may hide the
        // content. An empty answer spawns nothing but still refreshes.
        if (response) RewardIcons::SpawnRewards(*response, button->Owner(), RewardSpawnAnimation::Drop);
        button->Refresh();
    }
    // Raised after the refresh, so listeners find the button already in its new state. The
    // reference is read again because this line is also reached when the claim was skipped.
    if (RewardVideoButton* button = self.Get()) button->onRewarded.Invoke(info.IsOk());
}

void RewardVideoButton::OnDayUpdated() { Refresh(); }

void RewardVideoButton::FollowPlacements() {
    const engine::core::ObjectRef<RewardVideoButton> self(this);
    // Assigning the new handle lets go of the previous one, so calling this again replaces the
    // subscription instead of adding a second.
    placementsListener_ = WorldObjectServices::Current().onPlacementsUpdated([self] {
        if (RewardVideoButton* button = self.Get()) button->OnDayUpdated();
    });
}

void RewardVideoButton::OnCreated() {
    TouchReactionButton::OnCreated();
    created_ = true;
    // The authored placement is bound before the listeners are attached, so their first call finds
    // the button set up. Without one, the button waits for SetData.
    if (const Placement& authored = data.Get()) SetData(authored);
    FollowPlacements();
    const engine::core::ObjectRef<RewardVideoButton> self(this);
    adsListener_ = WorldObjectServices::Current().onAdsAvailable([self] {
        if (RewardVideoButton* button = self.Get()) button->Show();
    });
}

// An enable that comes before OnCreated subscribes to nothing, since creation does that itself.
// The ads listener is not renewed here.
void RewardVideoButton::OnEnabled() {
    TouchReactionButton::OnEnabled();
    // The placement system is made anew on every initialisation: a button that lives on follows
    // the current one.
    if (created_) FollowPlacements();
}

// Releases the listeners and the wait before the base class tears down, so none of them can call
// into a half-destroyed button. The emptied token leaves the destructor's own cancel with nothing
// to do.
void RewardVideoButton::OnDestroying() {
    placementsListener_.reset();
    adsListener_.reset();
    waitToken_.UnregisterCallback();
    waitToken_ = CallbackToken();
    TouchReactionButton::OnDestroying();
}

}  // namespace tamrows::client
