#pragma once

#include <memory>

#include <boost/describe.hpp>

#include "client/gui/components/pointer_components.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/callback_token.h"
#include "client/widgets/item_stack_view.h"
#include "client/world/config_ref.h"
#include "client/world_objects/world_object_services.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::configs {
class AdvertisementData;
}

namespace tamrows::modules {
class AdvertisementProgress;
}

namespace tamrows::client {

// The watch-a-video button of one rewarded-ad placement. Its `content` is shown only while the
// placement's record is available now and a rewarded ad is ready; a press starts the ad, a watched
// ad claims the placement's reward (Advertisement.TakeReward) and drops the awarded stacks from the
// button; every attempt ends with `onRewarded`. While hidden it waits for the next show time (then
// shows) or, inside a show window it cannot use, for the window's end (then asks the server to
// restart the cooldown). It reaches the ads and the placement system through the world objects'
// slots (rewarded ads and placement updates), since it lives below both. Answers and waits that
// come after the button is destroyed are dropped. Main thread.
class RewardVideoButton : public TouchReactionButton, public engine::ui::PointerClickReceiver {
public:
    using Placement = std::shared_ptr<configs::AdvertisementData>;

    // The texts of the no-ad notice: the ads front's box when no rewarded ad is ready, the
    // native apology of a device kept from ads, and the cat bed's notice.
    static inline korv::localization::Lkey<> NoRewardTitle = "Нет рекламы!";
    static inline korv::localization::Lkey<> NoRewardMessage = "Попробуйте позже, возможно появится!";
    static korv::localization::StaticKeyClass KeyClass();

    // Authored parts; every one but `content` may be missing.
    // The placement named in the layout (SetData overrides it at run time).
    ConfigRef<configs::AdvertisementData> data;
    // The visible button: its active state is the button's visible state.
    engine::core::ObjectRef<engine::core::SceneObject> content;
    // The first reward's amount.
    engine::core::ObjectRef<LText> amount;
    // The first reward stack.
    engine::core::ObjectRef<ItemStackView> rewardView;
    // The time until the button returns.
    engine::core::ObjectRef<LText> timeout;
    // The ad icon (the ad-skip item's icon while the player owns one).
    engine::core::ObjectRef<engine::ui::SpriteImage> buttonIcon;

    // Raised on a press, before the ad starts.
    korv::Event<> onClick;
    // Raised after every ad attempt with whether the ad counts as watched (not for an attempt whose
    // reward claim the server refused).
    korv::Event<bool> onRewarded;

    RewardVideoButton() = default;
    // Copies the authored parts; events, the bound placement and the wait start empty.
    RewardVideoButton(const RewardVideoButton& other);
    ~RewardVideoButton() override;

    // The placement set by SetData, else the authored one.
    Placement currentData() const;
    void SetCurrentData(Placement value) { settedData_ = std::move(value); }
    // The placement's record in the Advertisement module; none without a placement, a record or a
    // profile.
    std::shared_ptr<modules::AdvertisementProgress> progress() const;
    // A record exists and is available now.
    bool IsAvailable() const;
    // Whether content is shown now.
    bool shown() const;
    // The single pending time wait (empty when none).
    const CallbackToken& waitToken() const { return waitToken_; }

    // Binds the placement, refreshes, and shows its first reward in `amount` ("+[value]") and in
    // `rewardView`.
    virtual void SetData(Placement placement);
    // Re-evaluates the button: hidden without a record; shown when available; otherwise hidden with
    // a wait for the next show time (counted down in `timeout`) or for the end of a show window it
    // cannot use; a reached daily cap counts down to the module's day end instead.
    void Refresh();
    // Shows content when a rewarded ad is ready and the record is available now (with the ad icon),
    // else hides it.
    virtual void Show();
    // Hides content and asks the server to bring the placement up to date (Advertisement.Update,
    // not initial), then refreshes.
    virtual void Hide();
    // A press on shown content raises onClick and shows the placement's rewarded ad.
    void OnPointerClick(engine::ui::PointerData& data) override;
    // The end of an ad attempt: a watched ad claims the reward and drops it from the button, then
    // refreshes; every attempt then raises onRewarded (a refused claim ends here, raising nothing).
    virtual void RewardedCallback(const WatchedAdInfo& info);
    // A placement update or a day reset: Refresh.
    void OnDayUpdated();

    // Creation binds the authored placement and follows the placement updates and the ads'
    // availability; enabling follows the placement system of the current initialisation again;
    // destruction drops both and cancels the wait.
    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(RewardVideoButton, (TouchReactionButton), (data, content, amount, rewardView, timeout, buttonIcon), (),
                         ())

protected:
    // Shows or hides content.
    void SetContentShown(bool value);
    // The first reward of the current placement (Nothing without one).
    configs::ItemStack FirstReward() const;

private:
    korv::Task<void> HideAsync();
    korv::Task<void> RewardedAsync(WatchedAdInfo info);
    // Cancels the pending wait and waits for `time`, then runs `then` while the button lives.
    void WaitFor(korv::Timestamp time, void (RewardVideoButton::*then)());
    // Listens to the current placement system's updates (through the world objects' slot).
    void FollowPlacements();

    Placement settedData_;
    CallbackToken waitToken_;
    std::shared_ptr<void> placementsListener_;
    std::shared_ptr<void> adsListener_;
    bool created_ = false;
};

}  // namespace tamrows::client
