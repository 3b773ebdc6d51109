#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/ui_animations.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/presentation/audio_clip.h"
#include "client/presentation/item_drop_view_fly_target.h"
#include "client/widgets/popups/progress_view.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::configs {
class AdvertisementData;
}
namespace tamrows::modules {
class AdvertisementProgress;
}

namespace tamrows::client {

class RouletteRewardButton;

// The ad roulette: a wheel of the roulette placement's rewards that the player spins by watching a
// rewarded video, with one free spin per profile day and extra rewards for view counts of the day.
// The shared rules pick the reward before the spin (the record's `extra`); the wheel is turned so
// that it stops on that sector. The input stays locked from the reward request until the wheel
// has stopped and an extra reward, if any, has been claimed. Main thread.
class RoulettePlacementScreen : public UIScreen<> {
public:
    // Authored. The wheel (its item views show the rewards in order; the spin turns it about z),
    // the track of the extra rewards, the video button and the free-spin button's object.
    engine::core::ObjectRef<engine::core::SceneObject> rouletteValues;
    engine::core::ObjectRef<ProgressView> progressView;
    engine::core::ObjectRef<RouletteRewardButton> rewardButton;
    engine::core::ObjectRef<engine::core::SceneObject> freeSpinButton;
    // The pointer's tick and its sound, the sounds of the stop, the lights at rest and spinning.
    UIAnimationReference pointerAnimation;
    AssetReference<AudioClip> pointerSound;
    AssetReference<AudioClip> commonRewardSound, bigRewardSound;
    UIAnimationReference lights, lightsFast;
    // Where awarded money and other currency icons fly.
    engine::core::ObjectRef<ItemDropViewFlyTarget> flyTargetMoney, flyTargetCash;
    // Full turns and seconds of a spin.
    std::int32_t spinCount = 5;
    float spinTime = 5;

    // Run time: the sector the next spin stops on, and the degrees of a sector and of half of one.
    std::int32_t rewardIndex = 0;
    float sectorAngle = 0, halfSectorAngle = 0;

    // Opens the screen (default skin, no initializer).
    static GUIPromise<RoulettePlacementScreen> Show();

    // The roulette placement of the ads configuration (none without one) and its progress record
    // (none without a profile or a record).
    static std::shared_ptr<configs::AdvertisementData> Data();
    static std::shared_ptr<modules::AdvertisementProgress> Progress();

    bool fadeTopScreen() const override { return true; }

    // Fixes the sector of the coming paid spin from the record; bound to the video button's press,
    // so it runs before the ad starts.
    void OnWatchAdClicked();
    // The free spin of the day: claims the reward as a view without a cooldown ("skipped"), then
    // spins. Bound to the free-spin button.
    void FreeSpin();
    // Spins the wheel for rewards just awarded: the stop sound, the icons flying from the wheel,
    // the extra reward of the view count reached, then a refresh. The video button and FreeSpin
    // call it.
    void OnRewarded(std::vector<configs::ItemStack> rewards);

    // The free-spin button while no view was made today, else the video button; the extra rewards'
    // track at the view count.
    void Refresh() override;
    // Binds the placement to the video button and its rewards to the wheel's item views, and sets
    // the sector angles; then Refresh.
    void FirstRefresh() override;
    // Money icons fly to flyTargetMoney, other currencies to flyTargetCash; the rest as by default.
    ItemDropViewFlyTarget* GetItemStackFlyTarget(const configs::ItemStack& stack) override;

    korv::Task<void> OnOpen() override;
    korv::Task<void> OnClose() override;
    void OnCreated() override;
    void OnDestroying() override;

    // State of the last spin: its target and current rotation in degrees, whether it gave the
    // placement's first reward stack, and the pointer ticks it played.
    float angle() const { return angle_; }
    float curAngle() const { return curAngle_; }
    bool mainRewardGranted() const { return mainRewardGranted_; }
    std::int32_t pointerTicks() const { return pointerTicks_; }
    // The sound the last stop played (bigRewardSound for the first reward stack), none before.
    const AssetReference<AudioClip>* lastRewardSound() const { return lastRewardSound_; }

    BOOST_DESCRIBE_CLASS(RoulettePlacementScreen, (),
                         (rouletteValues, progressView, rewardButton, freeSpinButton, pointerAnimation, pointerSound,
                          commonRewardSound, bigRewardSound, lights, lightsFast, flyTargetMoney, flyTargetCash, spinCount,
                          spinTime),
                         (), ())

private:
    korv::Task<void> FreeSpinFlow();
    korv::Task<void> SpinFlow(std::vector<configs::ItemStack> rewards);
    // One tween step with keep factor f: turns the wheel and ticks the pointer once per sector.
    void SpinStep(float f);
    // Keeps a flow of the screen; flows still waiting when the screen goes are ended with it, so a
    // late answer finds nothing to resume.
    void Track(korv::Task<void> flow);

    float angle_ = 0, curAngle_ = 0, prevAngle_ = 0;
    bool mainRewardGranted_ = false;
    std::int32_t pointerTicks_ = 0;
    const AssetReference<AudioClip>* lastRewardSound_ = nullptr;
    std::vector<korv::Task<void>> flows_;
    korv::Subscription placementsUpdated_, watchClick_;
    ButtonClickListener freeSpinClick_;
};

}  // namespace tamrows::client
