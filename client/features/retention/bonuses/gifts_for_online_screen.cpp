/*
 * Shows the rewards for time spent online as a list of steps with one countdown. The screen's
 * Refresh feeds the configured steps to the list, and each item compares its index with the
 * module's current step to appear done, active or locked. The active item recomputes its remaining
 * time each frame from the module's stored total plus the system's running time. Taking a reward
 * sends a request, and while the screen is open a change in the module refreshes it.
 */
#include "client/features/retention/bonuses/gifts_for_online_screen.h"

#include <utility>

#include "client/features/retention/bonuses/online_bonus_system.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/gui/text/ltime_left.h"
#include "client/presentation/reward_icons.h"
#include "shared/modules/bonuses/online_bonus.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {
// Null without a loaded profile; the item views then treat the current step as 0 and the step
// count as 0.
const modules::OnlineBonus* GiftsOnlineBonus() {
    return korv::Profile::current() != nullptr ? &modules::OnlineBonus::InstanceReadonly() : nullptr;
}

void GiftsTint(LText* label, engine::math::Color color) {
    if (label != nullptr) label->color = color;
}
}  // namespace

// Rebinds the data under the index the view already has, so the index must have been set before if
// it is not 0-based by default.
void OnlineBonusItemView::SetData(configs::OnlineBonusStartup::Step value) { SetData(std::move(value), step); }

void OnlineBonusItemView::SetData(configs::OnlineBonusStartup::Step value, int index) {
    data = std::move(value);
    step = index;
    // Everything a former binding may have switched on is reset first, since the branches below
    // only turn on what their own state needs.
    for (auto* state : {&activeState, &doneState, &lockState}) {
        if (engine::core::SceneObject* object = state->Get()) object->SetActive(false);
    }
    ItemStackView* rewardView = reward.Get();
    engine::ui::SpriteImage* rewardIcon = rewardView != nullptr ? rewardView->icon.Get() : nullptr;
    if (rewardIcon != nullptr) rewardIcon->color = {1, 1, 1, 1};
    if (engine::core::SceneObject* button = takeRewardButton.Get()) button->SetActive(false);
    isActive = false;

    const modules::OnlineBonus* bonus = GiftsOnlineBonus();
    const std::int32_t current = bonus != nullptr ? bonus->currentStep : 0;
    const auto stepCount = bonus != nullptr && bonus->startup ? static_cast<std::int32_t>(bonus->startup->steps.size()) : 0;
    // With a current step of 2, steps 0 and 1 are done, step 2 is active and step 3 onwards is
    // locked.
    if (step < current) {
        if (engine::core::SceneObject* object = doneState.Get()) object->SetActive(true);
        const bool taken = bonus != nullptr && bonus->takenRewards && (*bonus->takenRewards)[step];
        // A finished step offers its button until the reward is taken; then the label and icon
        // change to their taken colours instead.
        if (engine::core::SceneObject* button = takeRewardButton.Get()) button->SetActive(!taken);
        if (taken) {
            GiftsTint(duration.Get(), doneColor);
            if (rewardIcon != nullptr) rewardIcon->color = halTransparent;
        }
    } else if (step > current) {
        if (engine::core::SceneObject* object = lockState.Get()) object->SetActive(true);
        GiftsTint(duration.Get(), lockColor);
    } else {
        if (engine::core::SceneObject* object = activeState.Get()) object->SetActive(true);
        GiftsTint(duration.Get(), activeColor);
        isActive = true;
    }
    for (const auto& pointer : pointers) {
        // The pointers lead on to a following step, so the last one hides them: of 4 steps,
        // indexes 0 to 2 show them and index 3 does not.
        if (engine::core::SceneObject* object = pointer.Get()) object->SetActive(step + 1 < stepCount);
    }
    if (LText* label = duration.Get()) label->SetText(std::make_shared<LDuration>(data.duration));
    if (rewardView != nullptr && bonus != nullptr && step < stepCount) rewardView->SetData(bonus->StepReward(step));
    // Sums the durations of the steps before this one. With steps of 5, 10 and 15 minutes, step 2
    // starts after 15 minutes online.
    stepTime = korv::Duration::Zero;
    if (bonus != nullptr && bonus->startup) {
        for (std::int32_t i = 0; i < step && i < stepCount; ++i) stepTime = stepTime + bonus->startup->steps[static_cast<std::size_t>(i)].duration;
    }
}

void OnlineBonusItemView::OnFrame() {
    if (!isActive) return;
    const modules::OnlineBonus* bonus = GiftsOnlineBonus();
    OnlineBonusSystem* system = OnlineBonusSystem::Instance();
    if (bonus == nullptr) return;
    const korv::Duration online = bonus->totalOnlineTime + (system != nullptr ? system->OnlineTime() : korv::Duration::Zero);
    // Online time counts across the steps, so the part used by earlier ones is taken off. At 18
    // minutes online, a 15-minute step that starts at 15 has 15 - (18 - 15) = 12 minutes left.
    korv::Duration remaining = data.duration - (online - stepTime);
    // Online time can run past the step's end before the module moves on to the next, so the
    // countdown stops at zero.
    if (remaining < korv::Duration::Zero) remaining = korv::Duration::Zero;
    progress.SetProgress(remaining, data.duration);
}

korv::Task<void> OnlineBonusItemView::TakeReward() {
    const modules::OnlineBonus* bonus = GiftsOnlineBonus();
    if (bonus == nullptr) co_return;
    if (bonus->takenRewards && (*bonus->takenRewards)[step]) co_return;
    // The list may drop this view while the request runs, so it is looked up again afterwards; if
    // it is gone, the reward animation is skipped.
    const engine::core::ObjectRef<OnlineBonusItemView> self(this);
    // Released on every exit, a refused request included.
    const ScreenLockScope lock;
    auto request = std::make_shared<modules::OnlineBonus::TakeReward>();
    request->step = step;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    OnlineBonusItemView* view = self.Get();
    if (response && view != nullptr) RewardIcons::SpawnRewards(*response, view->Owner(), RewardSpawnAnimation::Drop);
}

void OnlineBonusItemView::OnCreated() {
    take_.Listen(takeRewardButton, [this] { AwaitableExtensions::Eat(TakeReward()); });
}

GUIPromise<GiftsForOnlineScreen> GiftsForOnlineScreen::Show(const configs::OnlineBonusStartup& startup) {
    // A startup without a skin passes null in place of a reference; the empty first argument means
    // no setup step runs on the screen.
    return ShowRaw<GiftsForOnlineScreen>({}, startup.skin.IsSet() ? std::make_shared<const AssetReference<>>(startup.skin) : nullptr);
}

void GiftsForOnlineScreen::OnCreated() {
    UIScreen<>::OnCreated();
    steps.InitOnCreate();
}

korv::Task<void> GiftsForOnlineScreen::OnOpen() {
    // Subscribed per opening, because the callback holds a bare pointer to the screen.
    if (korv::Profile::current() != nullptr) bonusChanged_ = modules::OnlineBonus::Changed([this] { Refresh(); });
    return UIScreen<>::OnOpen();
}

korv::Task<void> GiftsForOnlineScreen::OnClose() {
    // Replaced with an empty subscription before the base close begins, so module changes no
    // longer refresh a closing screen.
    bonusChanged_ = korv::Subscription();
    return UIScreen<>::OnClose();
}

void GiftsForOnlineScreen::Refresh() {
    UIScreen<>::Refresh();
    const modules::OnlineBonus* bonus = GiftsOnlineBonus();
    if (bonus == nullptr || !bonus->startup) {
        // Without a profile or a running startup the list is given no steps, and the timer label
        // is left untouched.
        steps.SetData(nullptr);
        return;
    }
    if (LText* label = timer.Get()) label->SetText(std::make_shared<LTimeLeft>(bonus->endTime));
    // Schedules another refresh at the end time, so the screen reads the module again when the
    // offer runs out.
    if (!bonus->endTime.IsNull()) refreshTimer().Schedule(bonus->endTime);
    steps.SetData(bonus->startup->steps);
}

void GiftsForOnlineScreen::OnHelpClick() { help.Show(); }

void GiftsForOnlineScreen::OnCloseClick() { (void)Close(); }

}  // namespace tamrows::client
