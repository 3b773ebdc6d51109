#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/detail/config_set_holder.h"
#include "shared/configs/live/offers/detail/offer_points_reward.h"
#include "shared/configs/live/offers/infinity_offers.h"
#include "shared/configs/live/offers/offer_event_observer.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/has_prerequisites.h"
#include "shared/economy/inventory.h"
#include "shared/profile/icon.h"
#include "shared/profile/special_reward.h"

namespace tamrows::configs {

// While it runs, friend invitations are sent under its campaign and pay their reward twice.
class DoubleInviteBonusOffer : public CalendarOffer {
public:
    // The invitation campaign of the offer.
    static constexpr const char* CampaignName = "offerDouble";

    // The wait after the player's last invitation click.
    korv::Duration minTimeAfterLastInvite;

    // The offer of the loaded configuration; null before its initialisation and after a reload
    // without one.
    static DoubleInviteBonusOffer* Instance() noexcept { return instance_.Get(); }
    // Publishes Instance, then the base initialisation.
    void Init() override;
    // Closed once invitations are disabled on the player's store or used up; otherwise the
    // calendar requirement while unmet, then the time of the last invitation click plus
    // minTimeAfterLastInvite when that wait is above zero.
    Requirement requirement() const override;
    // On sale with nothing to buy.
    void OnActivate(OfferInfo& state) const override;
    bool HasLastChance(const OfferInfo&) const override { return false; }
    bool showIconBackground() const override { return false; }
    bool isNonMonetizationOffer() const override { return true; }

    BOOST_DESCRIBE_CLASS(DoubleInviteBonusOffer, (CalendarOffer), (minTimeAfterLastInvite), (), ())

private:
    static inline detail::ConfigSetPointer<DoubleInviteBonusOffer> instance_;
};

// A package with a decor picture, one per purchase group.
class OfferWithDecor : public CalendarOffer {
public:
    // One per purchase group (clamped).
    std::vector<std::shared_ptr<OfferPurchaseData>> purchases;
    AssetReference<Sprite> decorImage;

    // Puts on sale the entry of purchases at the player's purchase group (clamped); nothing to buy
    // without purchases.
    void OnActivate(OfferInfo& state) const override;

    BOOST_DESCRIBE_CLASS(OfferWithDecor, (CalendarOffer), (purchases, decorImage), (), ())
};

// The no-ads offer: for players who never paid, on devices that show ads; any payment ends it.
class NoAdsOffer : public SimpleOffer, public IOfferEventObserver<PaymentEvent> {
public:
    // Closed once the player has paid; otherwise TimeAfterInstall of minTimeAfterInstall (the
    // level of calendar offers does not apply).
    Requirement requirement() const override;
    // Runs until a payment: ends at Never, then the simple offer's activation.
    void OnActivate(OfferInfo& state) const override;
    bool requireAdsAvailable() const override { return true; }
    // Any payment ends the offer at now.
    void Event(const PaymentEvent& payment, OfferInfo& state, bool& changed) const override;

    BOOST_DESCRIBE_CLASS(NoAdsOffer, (SimpleOffer), (), (), ())
};

// A free gift a day for new players.
class StarterDailyBonus : public OfferBase, public IHasPrerequisites {
public:
    // The offer is closed once the account is older than this.
    korv::Duration maxTimeAfterInstall = korv::Duration::Days(4);
    // Days start this long before midnight UTC.
    korv::Duration dayResetTime = korv::Duration::Hours(5);
    // One reward per day.
    std::vector<ItemStack> daysRewards;

    // Closed without the starter-bonus A/B action; then closed once the account is older than
    // maxTimeAfterInstall; then the new-player step DailyBonus.
    Requirement requirement() const override;
    // Runs until completed: ends at Never, nothing to buy.
    void OnActivate(OfferInfo& state) const override;
    // Once the timer t has passed: pays the reward of day f (clamped), f + 1, and completes after
    // the last one, else sets t to the start of the next day (days begin dayResetTime before
    // midnight UTC). Then the base interaction.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    bool showIconBackground() const override { return true; }
    bool isNonMonetizationOffer() const override { return true; }

    BOOST_DESCRIBE_CLASS(StarterDailyBonus, (OfferBase), (maxTimeAfterInstall, dayResetTime, daysRewards), (), ())
};

// The three-in-one offer with its own screen.
class ThreeInOneSkinnedOffer : public ThreeInOneOffer {
public:
    // The offer screen.
    AssetReferenceScene skin;

    AssetReferenceScene GetDefaultScreenSkin() const override { return skin; }

    BOOST_DESCRIBE_CLASS(ThreeInOneSkinnedOffer, (ThreeInOneOffer), (skin), (), ())
};

// An infinity offer whose entries are paid with tokens earned by spending. The token balance is
// the record's f: whole tokens plus the share of the next one.
class TokenEndlessOffer : public InfinityOffers,
                          public detail::OfferPointsReward,
                          public IOfferEventObserver<Inventory::ItemStackSpending> {
public:
    std::shared_ptr<Icon> resourceIcon;
    // Spending of this kind and amount earns one token.
    ItemStack tokenPrice;

    bool HasLastChance(const OfferInfo&) const override { return false; }
    bool isNonMonetizationOffer() const override { return true; }
    // A price in this offer's tokens that the balance covers: taken from the balance, true.
    bool ShouldAutoCollectPrice(const ItemStack& price, OfferInfo& state) const override;
    korv::localization::Lkey<> resourceName() const override { return caption; }
    korv::localization::Lkey<> resourceDescription() const override { return caption; }
    SpecialRewardType type() const override { return SpecialRewardType::OfferCurrency; }
    // A spending of tokenPrice's kind adds its share of a token to the balance; the whole tokens
    // are awarded as this offer's stack through the spending's transaction and taken back from the
    // share, so the balance grows by exactly the share.
    void Event(const Inventory::ItemStackSpending& spending, OfferInfo& state, bool& changed) const override;

    BOOST_DESCRIBE_CLASS(TokenEndlessOffer, (InfinityOffers), (resourceIcon, tokenPrice), (), ())

protected:
    std::shared_ptr<Icon> PointsIcon() const override { return resourceIcon; }
    const OfferBase& PointsOffer() const override { return *this; }
};

// The flash-offer settings of the energy bank.
class FlashOfferConfig : public GameItemSingleton<FlashOfferConfig> {
public:
    std::shared_ptr<OfferPurchaseData> flashOfferPurchase;
    // The energy bank offers segmentPurchases above this level.
    std::int32_t minLevel = 5;
    // By payment group (clamped).
    std::vector<std::shared_ptr<SimplePurchase>> segmentPurchases;

    BOOST_DESCRIBE_CLASS(FlashOfferConfig, (GameItemSingleton<FlashOfferConfig>),
                         (flashOfferPurchase, minLevel, segmentPurchases), (), ())
};

// An expedition node with a caption and a description for play-test tooling; no rule reads it.
class PlaytestTargetElement : public GameItemComponent {
public:
    std::shared_ptr<ExpeditionNode> target;
    korv::localization::Lkey<> text;
    korv::localization::Lkey<> description;

    BOOST_DESCRIBE_CLASS(PlaytestTargetElement, (GameItemComponent), (target, text, description), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DoubleInviteBonusOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::FlashOfferConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::FlashOfferConfig>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::NoAdsOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OfferWithDecor)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PlaytestTargetElement)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::StarterDailyBonus)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ThreeInOneSkinnedOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TokenEndlessOffer)
