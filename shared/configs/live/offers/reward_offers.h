#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/detail/config_set_holder.h"
#include "shared/configs/live/offers/offer_event_observer.h"
#include "shared/configs/live/offers/offer_kind_interfaces.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/configs/live/offers/resource_spending_offers.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/economy/inventory.h"

namespace tamrows::configs {

class ENodeSceneAccess;
class SceneData;

// A gift for making a number of real-money purchases while the offer runs: the record's f counts
// the payments made while it is Active. Rules run inside requests on the profile's thread and
// change only the record.
class AnyPurchaseBonusOffer : public CalendarOffer, public IOfferEventObserver<PaymentEvent>, public IAnyPurchaseOffer {
public:
    // The offer screen.
    AssetReferenceScene skin;
    // The gift.
    std::vector<ItemStack> awards;
    // Payments needed while the offer runs.
    std::int32_t requirePurchases = 1;
    // The HUD icon's background.
    bool iconBackground = true;

    // Once f reaches requirePurchases, CompleteOffer; else the base time-out: the gift is never
    // lost.
    void OnTimeout(OfferInfo& state) const override;
    // Once f reaches requirePurchases, CompleteOffer.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    // f 0; on sale with nothing to buy.
    void OnActivate(OfferInfo& state) const override;
    bool HasLastChance(const OfferInfo&) const override { return false; }
    bool showIconBackground() const override { return iconBackground; }
    // f reaches requirePurchases.
    bool NeedShowExcMark(const OfferInfo& state) const override;
    // skin.
    AssetReferenceScene GetDefaultScreenSkin() const override { return skin; }
    // awards.
    std::span<const ItemStack> GetAwards(const OfferInfo& state) const override;
    // Every payment counts: f + 1, changed.
    void Event(const PaymentEvent& payment, OfferInfo& state, bool& changed) const override;
    // Awards GetAwards (source AnyPurchaseOffer, this offer), Completed at now, then
    // "OfferGiftReceived" ("gift", 0).
    virtual void CompleteOffer(OfferInfo& state) const;

    BOOST_DESCRIBE_CLASS(AnyPurchaseBonusOffer, (CalendarOffer), (skin, awards, requirePurchases, iconBackground), (), ())

protected:
    std::int32_t RequiredPurchases() const override { return requirePurchases; }
    AssetReferenceScene GiftSkin() const override { return skin; }
};

// The any-purchase bonus started once a node is completed, counting bank payments only.
class AnyPurchaseBonusOfferStarter : public AnyPurchaseBonusOffer {
public:
    std::shared_ptr<ExpeditionNode> node;

    // The offer of the loaded configuration; null before its initialisation and after a reload
    // without one.
    static AnyPurchaseBonusOfferStarter* Instance() noexcept { return instance_.Get(); }
    // Publishes Instance, then the base initialisation.
    void Init() override;
    // The calendar requirement, then node completed (none for an unset node).
    Requirement requirement() const override;
    // Counts only payments of premium currency and bank bundles.
    void Event(const PaymentEvent& payment, OfferInfo& state, bool& changed) const override;

    BOOST_DESCRIBE_CLASS(AnyPurchaseBonusOfferStarter, (AnyPurchaseBonusOffer), (node), (), ())

private:
    static inline detail::ConfigSetPointer<AnyPurchaseBonusOfferStarter> instance_;
};

// Extra drops from clearing obstacles while the offer runs: listed stacks of obstacle clears, and
// the expedition items of the scene's obstacle-type nodes. The record holds nothing of its own.
// Rules run inside requests on the profile's thread; neither event sets `changed`.
class BonusObstacleDropOffer : public CalendarOffer,
                               public IOfferEventObserver<Inventory::ItemStackAwarding>,
                               public IOfferEventObserver<SceneObstacleStageClearEvent> {
public:
    // Awarded stacks that get extra drops (matched by type, item and index).
    std::vector<ItemStack> fixedItemsMultiplier;
    // Also give extra expedition items of the scene's obstacle-type nodes.
    bool enodeClearObstaclesByTypeMultiplier = true;
    // The size of the extra drop relative to the awarded amount.
    float extraRewardMultiplier = 1.0f;

    // On sale with nothing to buy.
    void OnActivate(OfferInfo& state) const override;
    bool HasLastChance(const OfferInfo&) const override { return false; }
    bool showIconBackground() const override { return false; }
    bool isNonMonetizationOffer() const override { return true; }
    // With enodeClearObstaclesByTypeMultiplier, the scene-access node through which the player
    // entered the scene (the scene's access token in the scenes module); otherwise, and without
    // such a token, null.
    const ENodeSceneAccess* GetSceneExpeditionAccess(const SceneData& scene) const;
    // Whether the offer boosts the obstacle (the client marks it): its energy item or a stack of
    // its clearAward is listed in fixedItemsMultiplier, or the scene's access node's expedition
    // holds an expedition-item node with a by-type clearing source for this obstacle type.
    bool AffectsObstacle(const ObstacleData& obstacle, const SceneData& scene, SceneId id) const;
    // An award of an obstacle clear (source ClearObstacle or ClearObstacleDynamite) of a listed
    // stack gets extraRewardMultiplier x its amount more, rounded at random on the request's
    // generator, when that is 1 or more: the same stack, source ClearObstacleBonus, the boosted
    // award's item id and file id.
    void Event(const Inventory::ItemStackAwarding& awarding, OfferInfo& state, bool& changed) const override;
    // With the scene's access node: for every by-type clearing source of this obstacle type of
    // every expedition-item node of that expedition, the source's average award for the clear x
    // extraRewardMultiplier, rounded at random, of the node's expedition item when positive
    // (source ClearObstacleBonus, the scene's item id and the object's scene id).
    void Event(const SceneObstacleStageClearEvent& clear, OfferInfo& state, bool& changed) const override;

    BOOST_DESCRIBE_CLASS(BonusObstacleDropOffer, (CalendarOffer),
                         (fixedItemsMultiplier, enodeClearObstaclesByTypeMultiplier, extraRewardMultiplier), (), ())
};

// Step awards for the points of spending.
class EnergyAwardOffer : public AwardForSpendingResourcesOfferBase {
public:
    // One step, keyed by the cumulative points it needs.
    class ScoreAward {
    public:
        std::int32_t score = 0;
        std::vector<ItemStack> awards;

        BOOST_DESCRIBE_CLASS(ScoreAward, (), (score, awards), (), ())
    };

    // The steps of one payment group, in rising order.
    class GroupSettings {
    public:
        std::vector<ScoreAward> awards;

        BOOST_DESCRIBE_CLASS(GroupSettings, (), (awards), (), ())
    };

    // Index = payment group (clamped).
    std::vector<GroupSettings> groups;

    // Pays the step at variant (clamped, in the record's group, clamped) once f reaches its score:
    // its awards (source EnergyAwardOffer, this offer), then variant + 1, or Completed at now after
    // the last step; true. False when the record is not Active, has no step or the points fall
    // short.
    bool TryCollectNextReward(OfferInfo& state) const;
    // Collects every due step, then the base time-out while the record is still Active (a record
    // the last step completed stays Completed).
    void OnTimeout(OfferInfo& state) const override;
    // Collects every due step.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    // group = the payment settings' purchase group; on sale with nothing to buy.
    void OnActivate(OfferInfo& state) const override;
    // Active and f reaches the current step's score.
    bool NeedShowExcMark(const OfferInfo& state) const override;
    // The current step of the record, or null.
    const ScoreAward* CurrentStep(const OfferInfo& state) const;

    BOOST_DESCRIBE_CLASS(EnergyAwardOffer, (AwardForSpendingResourcesOfferBase), (groups), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AnyPurchaseBonusOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AnyPurchaseBonusOfferStarter)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BonusObstacleDropOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::EnergyAwardOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::EnergyAwardOffer::GroupSettings)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::EnergyAwardOffer::ScoreAward)
