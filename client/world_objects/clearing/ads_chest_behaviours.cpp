/*
 * Opens chests with a rewarded ad: one kind clears like an ordinary chest, the other carries an ad
 * placement on the home map. Both show the ad through WorldObjectServices and claim the reward
 * with TakeAdReward once the ad reports success. Whether they are shown depends on ad
 * availability, so each holds a listener handle from attachment to destruction that re-runs its
 * state update. Callbacks and coroutines hold an ObjectRef and look the chest up again, because it
 * can be gone by the time an ad or a request ends.
 */
#include "client/world_objects/clearing/ads_chest_behaviours.h"

#include <exception>
#include <string>

#include "client/presentation/reward_icons.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world_objects/tooltips/chest_tooltip.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// Re-runs the entity's state update whenever ads become available, while the handle lives.
std::shared_ptr<void> FollowAds(EntityBehaviour& behaviour) {
    // The callback may run after the behaviour is destroyed, so it keeps a reference that then
    // yields null instead of a raw pointer.
    const engine::core::ObjectRef<EntityBehaviour> self(&behaviour);
    return WorldObjectServices::Current().onAdsAvailable([self] {
        if (EntityBehaviour* owner = self.Get()) {
            if (EntityController* entity = owner->controller()) entity->UpdateState();
        }
    });
}

}  // namespace

std::shared_ptr<modules::Advertisement::TakeReward> MakeTakeAdReward(std::shared_ptr<configs::AdvertisementData> placement,
                                                                     const WatchedAdInfo& info) {
    auto request = std::make_shared<modules::Advertisement::TakeReward>();
    request->data = std::move(placement);
    request->networkName = info.networkName;
    request->costUsd = info.costUsd;
    request->isSkipped = info.result == AdsRewardResult::Skip;
    return request;
}

// Placement and ad info are taken by value because the coroutine outlives the caller's arguments.
// The entity comes by reference and is turned into self at once; after the await only self may be
// used.
korv::Task<void> TakeAdReward(std::shared_ptr<configs::AdvertisementData> placement, WatchedAdInfo info, EntityBehaviour& from) {
    const engine::core::ObjectRef<EntityBehaviour> self(&from);
    const auto request = MakeTakeAdReward(std::move(placement), info);
    std::shared_ptr<Inventory::RewardsResponse> response;
    try {
        response = co_await *request;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[AdsChest] Taking the ad reward failed: ") + error.what());
        co_return;
    }
    EntityBehaviour* owner = self.Get();
    // The claim has already been answered here, so a vanished chest loses just the flying icons.
    if (owner == nullptr || !response || !response->success()) co_return;
    RewardIcons::SpawnRewards(*response, owner->Owner(), RewardSpawnAnimation::Drop);
}

bool AdsChestEntityBehaviour::shouldSpawn() const {
    return ChestEntityBehaviour::shouldSpawn() && WorldObjectServices::Current().rewardedAvailable();
}

void AdsChestEntityBehaviour::ShowTooltip() { (void)AdsChestTooltip::Show(*this); }

void AdsChestEntityBehaviour::CollectClick() {
    const engine::core::ObjectRef<AdsChestEntityBehaviour> self(this);
    WorldObjectServices::Current().showRewarded(adsData, [self](const WatchedAdInfo& info) {
        AdsChestEntityBehaviour* chest = self.Get();
        // An ad that did not end well leaves the chest closed, and the player can tap again.
        if (chest == nullptr || !info.IsOk()) return;
        AwaitableExtensions::Eat(chest->Clear(true, ClearAnimationMode::Skipped, chest->cost()));
        // The claim does not wait for the clearing started above; the two run as separate tasks.
        AwaitableExtensions::Eat(TakeAdReward(chest->adsData, info, *chest));
    });
}

void AdsChestEntityBehaviour::OnAttach(GameScene& scene) {
    ChestEntityBehaviour::OnAttach(scene);
    adsListener_ = FollowAds(*this);
}

void AdsChestEntityBehaviour::OnDestroying() {
    // Dropped before the base teardown, so newly available ads cannot start a state update on a
    // chest that is being destroyed.
    adsListener_.reset();
    ChestEntityBehaviour::OnDestroying();
}

std::shared_ptr<modules::AdvertisementProgress> HomeAdsChestEntityBehaviour::progress() const {
    // The module instance is asked for only with a current profile; callers treat null as not
    // available.
    if (!adsData || korv::Profile::current() == nullptr) return nullptr;
    return modules::Advertisement::Instance().GetProgress(*adsData);
}

bool HomeAdsChestEntityBehaviour::shouldSpawn() const {
    const auto record = progress();
    if (!record || !record->IsAvailable()) return false;
    SceneId carrier = SceneId::None;
    // One chest at a time carries a placement: if the module maps it to id 12, the chest with id
    // 13 stays unspawned even while an ad is ready.
    if (!modules::Advertisement::Instance().homeAdsChests.TryGetValue(adsData, carrier) || carrier != id()) return false;
    return WorldObjectServices::Current().rewardedAvailable();
}

// Ad readiness is not asked here, since shouldSpawn already covers it.
bool HomeAdsChestEntityBehaviour::ShouldHandle() const {
    const auto record = progress();
    return record && record->IsAvailable();
}

void HomeAdsChestEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    const engine::core::ObjectRef<HomeAdsChestEntityBehaviour> self(this);
    WorldObjectServices::Current().showRewarded(adsData, [self](const WatchedAdInfo& info) {
        HomeAdsChestEntityBehaviour* chest = self.Get();
        if (chest != nullptr && info.IsOk()) AwaitableExtensions::Eat(chest->Rewarded(info));
    });
}

// The claim is awaited first, so the state update sees the module as the answer left it, and the
// placement moves to another chest last. TakeAdReward also returns normally after a failed
// request, so both steps follow in that case too.
korv::Task<void> HomeAdsChestEntityBehaviour::Rewarded(WatchedAdInfo info) {
    const engine::core::ObjectRef<HomeAdsChestEntityBehaviour> self(this);
    co_await TakeAdReward(adsData, info, *this);
    HomeAdsChestEntityBehaviour* chest = self.Get();
    if (chest == nullptr) co_return;
    if (EntityController* entity = chest->controller()) entity->UpdateState();
    WorldObjectServices::Current().changeHomeChest(chest->adsData, *chest);
}

void HomeAdsChestEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    if (!adsData) return;
    (void)ui.SetIcons(adsData->GetIcon(), nullptr, false, IconTooltipSkin::White);
}

void HomeAdsChestEntityBehaviour::OnAttach(GameScene& scene) {
    EntityBehaviour::OnAttach(scene);
    // shouldSpawn depends on the module's record and on ad readiness, so both sources have to
    // trigger the update; with just one, the chest would miss changes of the other.
    if (EntityController* entity = controller()) entity->UpdateStateOnChange<modules::Advertisement>();
    adsListener_ = FollowAds(*this);
}

void HomeAdsChestEntityBehaviour::OnDestroying() {
    adsListener_.reset();
    EntityBehaviour::OnDestroying();
}

}  // namespace tamrows::client
