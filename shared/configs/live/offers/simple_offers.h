#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/offer_kind_interfaces.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"

namespace tamrows::configs {

// A calendar offer selling one or two packages chosen by the player's segment or payment group;
// the first purchase completes it (the base purchase). Rules run inside requests on the profile's
// thread and change only the record.
class SimpleOffer : public CalendarOffer {
public:
    // The style used when the start-up gave none.
    std::string style;
    DiscountDisplayMode displayMode = DiscountDisplayMode::Discount;
    // Country segments that choose the entry instead of the payment group; null for none.
    std::shared_ptr<OfferSegmentation> segmentation;
    // The HUD icon's background.
    bool showBackground = true;
    // One pair per group index (clamped).
    std::vector<PurchasePair> purchases;
    bool hasLastChance = true;

    // A record without a style takes style (when set). The pair the offer-segments A/B test gives
    // for this offer, else the entry of purchases at the segment of segmentation (the payment
    // group without one), clamped, goes on sale when it has a left package; otherwise the record
    // is Ended at now.
    void OnActivate(OfferInfo& state) const override;
    bool HasLastChance(const OfferInfo&) const override { return hasLastChance; }
    bool showIconBackground() const override { return showBackground; }
    DiscountDisplayMode GetDiscountDisplayMode(const OfferInfo&) const override { return displayMode; }

    BOOST_DESCRIBE_CLASS(SimpleOffer, (CalendarOffer),
                         (style, displayMode, segmentation, showBackground, purchases, hasLastChance), (), ())
};

// A calendar offer selling a set of packages side by side, each once; buying all of them unlocks
// a bonus that the player claims or that the sale's end grants. The record's group and isSleeping
// are the payments module's at activation, variant the bit set of bought packages. Rules run
// inside requests on the profile's thread and change only the record.
class ThreeInOneOffer : public CalendarOffer, public IThreeInOneOffer {
public:
    // The packages and bonus of one payment group.
    class PaymentGroupConfig {
    public:
        // On sale together, at most kMaxPackages.
        std::vector<std::shared_ptr<OfferPurchaseData>> purchases;
        // The reward for buying all.
        std::vector<ItemStack> bonus;
        // The offer waits this long after the player's last payment; zero for no wait.
        korv::Duration minTimeAfterLastPayment;

        BOOST_DESCRIBE_CLASS(PaymentGroupConfig, (), (purchases, bonus, minTimeAfterLastPayment), (), ())
    };

    // The most packages a group may sell: the bought packages are the bits of a 32-bit set.
    static constexpr std::size_t kMaxPackages = 31;

    // Index = payment group (clamped).
    std::vector<PaymentGroupConfig> groups;

    // The sleeping-player or paying-player list of the offer-segments A/B test when it names this
    // offer, else groups; the entry at paymentGroup (clamped); null for an empty list.
    const PaymentGroupConfig* GetGroup(std::int32_t paymentGroup, bool isSleeping) const;
    // The calendar requirement; once it holds, for the player's group (payments module) with a
    // positive minTimeAfterLastPayment, Time of the last payment (the account's creation without
    // payments) plus that wait; else none.
    Requirement requirement() const override;
    // The bonus of the record's group; empty without a group.
    std::span<const ItemStack> GetBonusRewards(const OfferInfo& state) const override;
    // Every bit below the number of packages on sale (modulo 32) is set in variant; true for none.
    bool CanGetCompletionAward(const OfferInfo& state) const override;
    // When CanGetCompletionAward: the bonus (source FreePartOfOffers, this offer), Completed at
    // now, then "OfferGiftReceived" ("gift", variant).
    void TryGetCompletionAward(OfferInfo& state) const;
    // Stores the payments module's group and sleeping flag and puts that group's packages on sale.
    void OnActivate(OfferInfo& state) const override;
    // Sets the bit of the bought package's position in the record's purchases (nothing for
    // another purchase); the offer stays Active.
    void OnPurchase(OfferInfo& state, const IPurchaseData& purchase) const override;
    // TryGetCompletionAward.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    // The base time-out (Ended), then TryGetCompletionAward: a player who bought everything gets
    // the bonus unclaimed, the record then Completed without a second statistics event.
    void OnTimeout(OfferInfo& state) const override;
    // Refuses a group of more than kMaxPackages packages (InvalidOperationException), then the
    // base initialisation.
    void Init() override;
    // The same check for any list of groups; `owner` names the config in the message.
    static void CheckGroups(const std::vector<PaymentGroupConfig>& list, const std::string& owner);

    BOOST_DESCRIBE_CLASS(ThreeInOneOffer, (CalendarOffer), (groups), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SimpleOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ThreeInOneOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ThreeInOneOffer::PaymentGroupConfig)
