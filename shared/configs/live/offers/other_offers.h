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
#include "shared/configs/live/offers/infinity_offers.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/icon.h"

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

    BOOST_DESCRIBE_CLASS(OfferWithDecor, (CalendarOffer), (purchases, decorImage), (), ())
};

// The no-ads offer: for players who never paid, on devices that show ads; any payment ends it.
class NoAdsOffer : public SimpleOffer {
public:
    BOOST_DESCRIBE_CLASS(NoAdsOffer, (SimpleOffer), (), (), ())
};

// A free gift a day for new players.
class StarterDailyBonus : public OfferBase {
public:
    // The offer is closed once the account is older than this.
    korv::Duration maxTimeAfterInstall = korv::Duration::Days(4);
    // Days start this long before midnight UTC.
    korv::Duration dayResetTime = korv::Duration::Hours(5);
    // One reward per day.
    std::vector<ItemStack> daysRewards;

    BOOST_DESCRIBE_CLASS(StarterDailyBonus, (OfferBase), (maxTimeAfterInstall, dayResetTime, daysRewards), (), ())
};

// The three-in-one offer with its own screen.
class ThreeInOneSkinnedOffer : public ThreeInOneOffer {
public:
    // The offer screen.
    AssetReferenceScene skin;

    BOOST_DESCRIBE_CLASS(ThreeInOneSkinnedOffer, (ThreeInOneOffer), (skin), (), ())
};

// An infinity offer whose entries are paid with tokens earned by spending.
class TokenEndlessOffer : public InfinityOffers {
public:
    std::shared_ptr<Icon> resourceIcon;
    // Spending of this kind and amount earns one token.
    ItemStack tokenPrice;

    BOOST_DESCRIBE_CLASS(TokenEndlessOffer, (InfinityOffers), (resourceIcon, tokenPrice), (), ())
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
