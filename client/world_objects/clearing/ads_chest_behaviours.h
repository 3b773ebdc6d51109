#pragma once

#include <memory>
#include <optional>

#include <boost/describe/class.hpp>

#include "client/world/entity/entity_behaviour.h"
#include "client/world/world_fields.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world_objects/clearing/chest_entity_behaviour.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/modules/commerce/advertisement.h"

namespace tamrows::client {

// The reward claim of a watched ad of the placement: its network, revenue and whether it was
// skipped go with it (the cooldown is not skipped).
std::shared_ptr<modules::Advertisement::TakeReward> MakeTakeAdReward(std::shared_ptr<configs::AdvertisementData> placement,
                                                                     const WatchedAdInfo& info);
// Sends Advertisement.TakeReward for a watched ad of the placement and flies its rewards from
// `from` with the drop animation. A failed request is logged and ends the step.
korv::Task<void> TakeAdReward(std::shared_ptr<configs::AdvertisementData> placement, WatchedAdInfo info, EntityBehaviour& from);

// A chest opened by watching a rewarded ad instead of paying: shown only while an ad is ready
// (so it stays unspawned until the advertising can serve one); its tooltip shows what the ad
// gives. Main thread.
class AdsChestEntityBehaviour : public ChestEntityBehaviour {
public:
    // Authored: the rewarded-ad placement.
    ConfigRef<configs::AdvertisementData> adsData;

    AdsChestEntityBehaviour() = default;
    AdsChestEntityBehaviour(const AdsChestEntityBehaviour& other) : ChestEntityBehaviour(other), adsData(other.adsData) {}

    // The chest rule while a rewarded ad is ready.
    bool shouldSpawn() const override;
    bool opensWithAd() const override { return true; }
    // Always nothing, enough.
    std::pair<configs::ItemStack, bool> GetTooltipIcon() const override { return {configs::ItemStack::None, true}; }
    void ShowTooltip() override;
    // Shows the ad; a watched one opens the chest (not digging) and takes the ad's reward.
    void CollectClick() override;

    // Follows the ads' availability.
    void OnAttach(GameScene& scene) override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(AdsChestEntityBehaviour, (ChestEntityBehaviour), (adsData), (), ())

private:
    std::shared_ptr<void> adsListener_;
};

// A rewarded-ad placement on the home map: shown while the placement is available, this entity
// carries it and an ad is ready (otherwise unspawned); a tap shows the ad, and a watched one
// gives the reward and moves the placement to another chest. Main thread.
class HomeAdsChestEntityBehaviour : public EntityBehaviour,
                                    public IEntitySpawnHandler,
                                    public IEntityTapHandler,
                                    public IShouldHandle<IEntityTapHandler>,
                                    public IEntityOverheadUi {
public:
    ConfigRef<configs::AdvertisementData> adsData;

    HomeAdsChestEntityBehaviour() = default;
    HomeAdsChestEntityBehaviour(const HomeAdsChestEntityBehaviour& other)
        : EntityBehaviour(other), IEntitySpawnHandler(other), IEntityTapHandler(other), IShouldHandle<IEntityTapHandler>(other),
          IEntityOverheadUi(other), adsData(other.adsData) {}

    // The placement's record in the Advertisement module; none when absent.
    std::shared_ptr<modules::AdvertisementProgress> progress() const;
    bool shouldSpawn() const override;
    bool unspawnedStatePossible() const override { return true; }
    // While the placement's record exists and is available.
    bool ShouldHandle() const override;
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // The placement's icon without text in the white skin.
    void UpdateOverheadUi(WorldUIHolder& ui) override;

    void OnAttach(GameScene& scene) override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(HomeAdsChestEntityBehaviour, (EntityBehaviour), (adsData), (), ())

private:
    korv::Task<void> Rewarded(WatchedAdInfo info);
    std::shared_ptr<void> adsListener_;
};

}  // namespace tamrows::client
