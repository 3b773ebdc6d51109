#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_collection.h"
#include "shared/configs/catalog/world/advertisement_facts.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/framework/core/profile_day.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/profile/collection.h"
#include "shared/economy/inventory.h"
#include "shared/profile/scene_id.h"

namespace tamrows::modules {

// The player's progress on one rewarded-ad placement: when it may show next, how often it was
// rewarded on the module's day and, for a random-reward placement, which weighted reward the next
// show gives. The placement is bound from the collection key and not stored.
class AdvertisementProgress : public ICollectionKey<std::shared_ptr<configs::AdvertisementData>> {
public:
    std::shared_ptr<configs::AdvertisementData> key;
    korv::Timestamp nextShowTime;
    std::int32_t showCount = 0;
    std::int32_t extra = 0;

    void SetKey(const std::shared_ptr<configs::AdvertisementData>& placement, bool& valid) override;
    // The placement can be shown now: it has a placement, is under its daily cap, its next show
    // time has come, its show window (if any) is still open, and the placement is available to
    // the player.
    bool IsAvailable() const;

    BOOST_DESCRIBE_CLASS(AdvertisementProgress, (), (key, nextShowTime, showCount, extra), (), ())
};

// The records by placement, stored under the placement's item id.
class AdvertisementsCollection
    : public configs::ItemCollection<configs::AdvertisementData, std::shared_ptr<AdvertisementProgress>> {};
// The home-map chest that carries each placement's ads offer.
class HomeAdsChestsCollection : public configs::ItemCollection<configs::AdvertisementData, SceneId> {};

// The player's side of the rewarded-ad placements: one progress record per placement seen, the
// home chests that carry placements, the module's own day (the player's local midnight) for the
// daily caps, and the impressions of the flash no-ads offer. The order rules read it through
// IAdvertisementFacts. A profile module: changed only inside its requests, on the profile's thread.
class Advertisement : public korv::Module<Advertisement>, public configs::IAdvertisementFacts {
public:
    static constexpr std::string_view kModuleName = "Advertisement";

    AdvertisementsCollection advertisements;
    HomeAdsChestsCollection homeAdsChests;
    korv::ProfileDay day;
    std::int32_t flashOfferImpressions = 0;
    korv::Timestamp lastFlashOfferImpression;

    // The player's timezone offset.
    korv::Duration timezone() const;
    // The end of `day` in that timezone.
    korv::Timestamp dayEndTime() const;

    // The placement's record, or null.
    std::shared_ptr<AdvertisementProgress> GetProgress(const configs::AdvertisementData& placement) const;
    void ResetFlashOfferInfo();
    bool IsPlacementAvailable(const configs::AdvertisementData& placement) const override;
    // A statistics event `name` with the placement's name and the item ids and amounts of its
    // rewards.
    static void SendAdvertisementEvent(const std::string& name, const configs::AdvertisementData& placement);

    // Creates the records of newly listed placements and re-arms those whose show window closed
    // (or, at the session's first refresh, every one whose time has come, teasers excepted).
    // Show-once placements are never recorded.
    class Update : public Request<> {
    public:
        std::vector<std::shared_ptr<configs::AdvertisementData>> placements;
        bool initial = false;
        void Process(Advertisement& module) override;
        BOOST_DESCRIBE_CLASS(Update, (Request<>), (placements, initial), (), ())
    };
    // Starts the module's next day: every record's show count goes back to 0.
    class UpdateNewDay : public Request<> {
    public:
        void Process(Advertisement& module) override;
        BOOST_DESCRIBE_CLASS(UpdateNewDay, (Request<>), (), (), ())
    };
    // Reports that watching an ad of the placement started.
    class SendWatchingEvent : public Request<> {
    public:
        std::shared_ptr<configs::AdvertisementData> data;
        void Process(Advertisement& module) override;
        BOOST_DESCRIBE_CLASS(SendWatchingEvent, (Request<>), (data), (), ())
    };
    // Pays a watched (or, with a skip item, skipped) ad of the placement and counts the show.
    class TakeReward : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::AdvertisementData> data;
        bool isSkipped = false;
        bool skipCooldown = false;
        std::optional<std::string> networkName;
        float costUsd = 0.0f;
        void Process(Advertisement& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(TakeReward, (Request<Inventory::RewardsResponse>),
                             (data, isSkipped, skipCooldown, networkName, costUsd), (), ())
    };
    // Pays the placement's extra reward for the shows counted today.
    class TakeExtraReward : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::AdvertisementData> data;
        void Process(Advertisement& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(TakeExtraReward, (Request<Inventory::RewardsResponse>), (data), (), ())
    };
    // Records the home chest that carries the placement.
    class ChangeHomeActiveChest : public Request<> {
    public:
        std::shared_ptr<configs::AdvertisementData> data;
        SceneId chest = SceneId::None;
        void Process(Advertisement& module) override;
        BOOST_DESCRIBE_CLASS(ChangeHomeActiveChest, (Request<>), (data, chest), (), ())
    };
    // Counts one impression of the flash no-ads offer.
    class ShowFlashNoAdsOffer : public Request<> {
    public:
        void Process(Advertisement& module) override;
        BOOST_DESCRIBE_CLASS(ShowFlashNoAdsOffer, (Request<>), (), (), ())
    };

    BOOST_DESCRIBE_CLASS(Advertisement, (),
                         (advertisements, homeAdsChests, day, flashOfferImpressions, lastFlashOfferImpression), (), ())
};

}  // namespace tamrows::modules

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Advertisement)
template <>
struct korv::SerializationTraits<tamrows::modules::AdvertisementProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto notSerialized = korv::Members("key");
};
#define TAMROWS_ADVERTISEMENT_TRAITS(Name) KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Advertisement::Name)
TAMROWS_ADVERTISEMENT_TRAITS(Update)
TAMROWS_ADVERTISEMENT_TRAITS(UpdateNewDay)
TAMROWS_ADVERTISEMENT_TRAITS(SendWatchingEvent)
TAMROWS_ADVERTISEMENT_TRAITS(TakeReward)
TAMROWS_ADVERTISEMENT_TRAITS(TakeExtraReward)
TAMROWS_ADVERTISEMENT_TRAITS(ChangeHomeActiveChest)
TAMROWS_ADVERTISEMENT_TRAITS(ShowFlashNoAdsOffer)
#undef TAMROWS_ADVERTISEMENT_TRAITS

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::Advertisement)
KORV_EXTERN_SERIALIZER(tamrows::modules::Advertisement::ChangeHomeActiveChest)
KORV_EXTERN_SERIALIZER(tamrows::modules::Advertisement::SendWatchingEvent)
KORV_EXTERN_SERIALIZER(tamrows::modules::Advertisement::ShowFlashNoAdsOffer)
KORV_EXTERN_SERIALIZER(tamrows::modules::Advertisement::TakeExtraReward)
KORV_EXTERN_SERIALIZER(tamrows::modules::Advertisement::TakeReward)
KORV_EXTERN_SERIALIZER(tamrows::modules::Advertisement::Update)
KORV_EXTERN_SERIALIZER(tamrows::modules::Advertisement::UpdateNewDay)
KORV_EXTERN_SERIALIZER(tamrows::modules::AdvertisementProgress)
KORV_EXTERN_SERIALIZER(tamrows::modules::AdvertisementsCollection)
