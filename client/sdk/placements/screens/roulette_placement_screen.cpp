/*
 * Runs a reward wheel with one free spin, further spins paid by ads, and extra rewards at set view
 * counts. The sector index is read from the progress record before a reward is claimed; SpinFlow
 * turns it into an angle, SpinStep moves the wheel there, and only then do the icons fly and the
 * buttons redraw. The flows are coroutines kept in flows_, so OnDestroying can end those still
 * waiting, and each holds a screen lock for its own length.
 */
#include "client/sdk/placements/screens/roulette_placement_screen.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <span>
#include <string>
#include <utility>

#include "client/gui/core/gui_utils.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/simple_tween.h"
#include "client/kernel/await.h"
#include "client/kernel/resource_fake_system.h"
#include "client/presentation/audio_utils.h"
#include "client/presentation/item_drop_view_config.h"
#include "client/presentation/presentation_services.h"
#include "client/presentation/reward_icons.h"
#include "client/sdk/placements/ads_placement_system.h"
#include "client/sdk/placements/screens/roulette_reward_button.h"
#include "engine/math/quaternion.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// The screen lock of one roulette flow: taken on construction, released when the flow ends by
// any path (a rejected request, or the flow ended with its screen).
class RouletteLockScope {
public:
    RouletteLockScope() : lock_(ScreenController::LockScreen()) {}
    ~RouletteLockScope() {
        if (lock_) lock_->Dispose();
    }
    // A copy would dispose the same lock a second time, so the scope cannot be copied.
    RouletteLockScope(const RouletteLockScope&) = delete;
    RouletteLockScope& operator=(const RouletteLockScope&) = delete;

private:
    std::shared_ptr<LockInstance> lock_;
};

// Sends the reward request and awaits it; a rejected one is logged and gives none.
template <class Request>
korv::Task<std::shared_ptr<Inventory::RewardsResponse>> RouletteClaim(std::shared_ptr<Request> request, const char* what) {
    // The request is held by value in the coroutine and so outlives the wait. A refusal and an
    // exception both end in null, leaving callers a single case to test.
    try {
        std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
        if (response && response->success()) co_return response;
        korv::Logger::Current().LogError(std::string("[RoulettePlacementScreen] ") + what + " was not accepted");
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[RoulettePlacementScreen] ") + what + " failed: " + error.what());
    }
    co_return nullptr;
}

void RoulettePlaySound(const AssetReference<AudioClip>& sound) {
    if (sound.IsSet()) AudioUtils::PlayUi(sound);
}

}  // namespace

GUIPromise<RoulettePlacementScreen> RoulettePlacementScreen::Show() { return ShowRaw<RoulettePlacementScreen>(); }

std::shared_ptr<configs::AdvertisementData> RoulettePlacementScreen::Data() {
    const configs::AdsGlobalConfig* config = configs::AdsGlobalConfig::Instance();
    return config != nullptr ? config->roulettePlacement : nullptr;
}

std::shared_ptr<modules::AdvertisementProgress> RoulettePlacementScreen::Progress() {
    const auto data = Data();
    // The profile is checked before the advertisement module is asked for its progress.
    if (!data || korv::Profile::current() == nullptr) return nullptr;
    return modules::Advertisement::InstanceReadonly().GetProgress(*data);
}

void RoulettePlacementScreen::OnCreated() {
    UIScreen<>::OnCreated();
    freeSpinClick_.Listen(freeSpinButton, [this] { FreeSpin(); });
    if (RouletteRewardButton* button = rewardButton.Get()) {
        // The button gets a plain pointer back to this screen.
        button->screen = this;
        // The press fixes the sector before the ad starts.
        watchClick_ = button->onClick.Subscribe([this] { OnWatchAdClicked(); });
    }
}

void RoulettePlacementScreen::OnDestroying() {
    // Dropping the subscriptions first keeps an update or a press from reaching the screen during
    // the teardown.
    placementsUpdated_ = {};
    watchClick_ = {};
    // Flows still waiting (an ad's claim, the wheel, the extra reward) end with the screen: their
    // locks are released and a late answer resumes nothing.
    for (const korv::Task<void>& flow : flows_) {
        if (flow.IsValid()) flow.DestroyIfSuspended();
    }
    flows_.clear();
    UIScreen<>::OnDestroying();
}

void RoulettePlacementScreen::Track(korv::Task<void> flow) {
    // Finished flows are swept whenever a new one is added, so the list does not grow with the
    // number of spins. A flow that is already complete is not stored.
    std::erase_if(flows_, [](const korv::Task<void>& kept) { return !kept.IsValid() || kept.IsCompleted(); });
    if (flow.IsValid() && !flow.IsCompleted()) flows_.push_back(std::move(flow));
}

korv::Task<void> RoulettePlacementScreen::OnOpen() {
    if (AdsPlacementSystem* system = AdsPlacementSystem::Instance()) {
        placementsUpdated_ = system->placementsUpdated.Subscribe([this] { Refresh(); });
    }
    return UIScreen<>::OnOpen();
}

korv::Task<void> RoulettePlacementScreen::OnClose() {
    placementsUpdated_ = {};
    return UIScreen<>::OnClose();
}

void RoulettePlacementScreen::FirstRefresh() {
    const auto data = Data();
    if (RouletteRewardButton* button = rewardButton.Get()) button->SetData(data);
    const std::vector<configs::ItemStack> rewards = data ? data->rewards : std::vector<configs::ItemStack>();
    if (engine::core::SceneObject* wheel = rouletteValues.Get()) GUIUtils::SetData<configs::ItemStack>(*wheel, rewards);
    // Eight rewards give sectors of 45 degrees and a half of 22.5. An empty list gives 0 instead
    // of a division by zero.
    sectorAngle = rewards.empty() ? 0.0f : 360.0f / static_cast<float>(rewards.size());
    halfSectorAngle = sectorAngle * 0.5f;
    Refresh();
}

void RoulettePlacementScreen::Refresh() {
    UIScreen<>::Refresh();
    const auto data = Data();
    const auto record = Progress();
    if (!data || !record) return;
    // The free spin counts as a view, so once the record shows it the free button gives way to the
    // ad button.
    const bool spunToday = record->showCount != 0;
    if (engine::core::SceneObject* free = freeSpinButton.Get()) free->SetActive(!spunToday);
    if (RouletteRewardButton* button = rewardButton.Get()) {
        button->Owner().SetActive(spunToday);
        // Shown again, the button looks at the record and the ads as they are now.
        if (spunToday) button->Refresh();
    }
    if (ProgressView* track = progressView.Get()) {
        // The level is the one-based position of the last award reached. With scores 3, 6 and 10
        // and 7 views it is 2; below the first score it stays 0.
        std::int32_t level = 0;
        for (std::size_t i = 0; i < data->extraRewards.size(); ++i) {
            if (data->extraRewards[i].score <= record->showCount) level = static_cast<std::int32_t>(i) + 1;
        }
        track->SetAwards(nullptr, record->showCount, level, data->extraRewards, -1, true, {}, false, false);
    }
}

ItemDropViewFlyTarget* RoulettePlacementScreen::GetItemStackFlyTarget(const configs::ItemStack& stack) {
    if (stack.type == configs::StackType::Currency) {
        // Money has its own target and other currencies share the cash one; stacks that are not
        // currency go to the base screen.
        return stack.currencyType() == configs::CurrencyType::Money ? flyTargetMoney.Get() : flyTargetCash.Get();
    }
    return UIScreen<>::GetItemStackFlyTarget(stack);
}

void RoulettePlacementScreen::OnWatchAdClicked() {
    if (const auto record = Progress()) rewardIndex = record->extra;
}

void RoulettePlacementScreen::FreeSpin() { Track(FreeSpinFlow()); }

korv::Task<void> RoulettePlacementScreen::FreeSpinFlow() {
    // Read before the claim is sent, so the index belongs to this spin and not to what the record
    // holds after the answer. Without a record the earlier index stays.
    if (const auto record = Progress()) rewardIndex = record->extra;
    // This lock covers the claim; SpinFlow takes its own for the wheel.
    RouletteLockScope lock;
    auto request = std::make_shared<modules::Advertisement::TakeReward>();
    request->data = Data();
    request->networkName = "skipped";
    request->isSkipped = false;
    // The free spin counts as a view of the day but starts no cooldown.
    request->skipCooldown = true;
    const auto response = co_await RouletteClaim(request, "Advertisement.TakeReward");
    if (!response) co_return;
    OnRewarded(response->rewards);
}

void RoulettePlacementScreen::OnRewarded(std::vector<configs::ItemStack> rewards) { Track(SpinFlow(std::move(rewards))); }

void RoulettePlacementScreen::SpinStep(float f) {
    // The factor scales the distance still left, not the whole path, because curAngle_ is
    // overwritten at each step. With 100 degrees to go, 0.9 leaves 90 and a following 0.8 leaves
    // 72; a factor of 0 lands exactly on angle_.
    curAngle_ = angle_ + std::clamp(f, 0.0f, 1.0f) * (curAngle_ - angle_);
    if (engine::core::SceneObject* wheel = rouletteValues.Get()) {
        wheel->localRotation = engine::math::Quaternion::FromEuler(0, 0, curAngle_);
    }
    // Positive once the wheel has turned more than one sector since the last mark.
    const float d = std::fabs(prevAngle_ - curAngle_) - sectorAngle;
    if (d <= 0) return;
    // A step that jumps 20 degrees or more past a sector stays silent.
    if (d < 20) {
        ++pointerTicks_;
        (void)pointerAnimation.Play();
        RoulettePlaySound(pointerSound);
    }
    // The mark moves even after a silent step. With 45 degree sectors a jump of 70 gives 25, makes
    // no sound, and the next tick is measured from here.
    prevAngle_ = curAngle_;
}

// The rewards are taken by value so that they live in the coroutine across its waits; the fake is
// built over a span of them.
korv::Task<void> RoulettePlacementScreen::SpinFlow(std::vector<configs::ItemStack> rewards) {
    RouletteLockScope lock;
    (void)lightsFast.Play();
    const auto data = Data();
    // The first reward in the placement's list is the main one, found by equality; it selects the
    // big reward sound.
    mainRewardGranted_ = data && !data->rewards.empty() &&
                         std::find(rewards.begin(), rewards.end(), data->rewards.front()) != rewards.end();
    // The counters keep the old amounts until the icons land.
    auto fake = std::make_shared<ResourceFake>(std::span<const configs::ItemStack>(rewards));
    // Whole turns are subtracted and do not change where the wheel rests. Index 3 of 8 with a
    // spinCount of 5 gives 135 - 1800 = -1665, which is the same position as 135.
    angle_ = sectorAngle * static_cast<float>(rewardIndex) - static_cast<float>(spinCount) * 360.0f;
    engine::core::SceneObject* wheel = rouletteValues.Get();
    curAngle_ = wheel != nullptr ? wheel->localRotation.ToEuler().z : 0.0f;
    // Starting the mark half a sector ahead makes the first tick come after half a sector. From 0
    // with 45 degree sectors the mark is 22.5, so a wheel turning down ticks once it passes -22.5.
    prevAngle_ = curAngle_ + halfSectorAngle;
    pointerTicks_ = 0;
    (void)co_await SimpleTween::Tween(*this, [this](float f) { SpinStep(f); }, spinTime, 0, true);
    lastRewardSound_ = mainRewardGranted_ ? &bigRewardSound : &commonRewardSound;
    RoulettePlaySound(*lastRewardSound_);
    // Looked up again because the wheel object may have gone during the tween; the screen's own
    // object is then the starting point.
    wheel = rouletteValues.Get();
    (void)RewardIcons::SpawnRewards(rewards, wheel != nullptr ? *wheel : Owner(), fake, RewardSpawnAnimation::Drop);
    const auto record = Progress();
    // The score must equal the count, so an award is claimed only on the spin that reaches it:
    // with scores 3 and 6, a count of 6 claims and 7 does not.
    const bool extraReached =
        data && record &&
        std::any_of(data->extraRewards.begin(), data->extraRewards.end(),
                    [&record](const configs::GameEventScoreAward& award) { return award.score == record->showCount; });
    if (extraReached) {
        const ItemDropViewConfig& drop = PresentationServices::DropConfig();
        // Waits for the drop and collect times, so the extra icons follow the first ones instead
        // of mixing with them.
        co_await Await::GetAwaiter(drop.defaultDrop.dropTime + drop.collectTime);
        auto request = std::make_shared<modules::Advertisement::TakeExtraReward>();
        request->data = data;
        const auto response = co_await RouletteClaim(request, "Advertisement.TakeExtraReward");
        if (!response) co_return;
        engine::core::SceneObject* from = progressView.Get() != nullptr ? &progressView.Get()->Owner() : &Owner();
        (void)RewardIcons::SpawnRewards(*response, *from, RewardSpawnAnimation::Drop);
    }
    // The flow gives up its hold on the fake amounts before the final redraw.
    fake.reset();
    (void)lights.Play();
    Refresh();
}

}  // namespace tamrows::client
