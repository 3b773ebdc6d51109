#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {

// The view of one step of an offer line: a paid step holds its package, a free step its rewards
// and an optional in-game price. Run-time value over config data, which must outlive it.
struct InfinityOfferEntry {
    const IOfferPurchaseData* purchase = nullptr;
    std::vector<ItemStack> freeRewards;
    ItemStack price;

    // No purchase and no free rewards.
    bool IsEmpty() const noexcept { return purchase == nullptr && freeRewards.empty(); }
    // A paid step: the package, no rewards, no price.
    static InfinityOfferEntry Paid(const IOfferPurchaseData* purchase) { return {purchase, {}, ItemStack::None}; }
    // A free step without price.
    static InfinityOfferEntry Free(std::vector<ItemStack> rewards) { return {nullptr, std::move(rewards), ItemStack::None}; }
    // A free step bought with an in-game price.
    static InfinityOfferEntry Currency(ItemStack price, std::vector<ItemStack> rewards) {
        return {nullptr, std::move(rewards), price};
    }
};

// What the offer screens read of a ladder offer: the entry of a step and the bonus marks, for the
// player's record. Read-only; the profile's thread.
class IInfinityOffer {
public:
    virtual ~IInfinityOffer() = default;
    // The entry of step `element` (0 is the first step); an empty entry when there is none.
    virtual InfinityOfferEntry GetEntryAt(const OfferInfo& state, std::int32_t element) const = 0;
    // The bonus marks of the record's ladder, ordered by score; empty without one.
    virtual std::span<const GameEventScoreAward> GetScoreAwards(const OfferInfo& state) const = 0;
};

// A ladder of paid and free steps climbed one at a time; after the main line the cycle list
// repeats without end, and bonus awards are granted at configured step counts.
class InfinityOffers : public CalendarOffer, public IInfinityOffer {
public:
    // One step: a paid package, or free rewards with an optional in-game price.
    class InfinityOfferItem {
    public:
        std::shared_ptr<OfferPurchaseData> purchase;
        std::vector<ItemStack> rewards;
        // None when its type is Nothing or its amount is below 1.
        ItemStack price;

        // The entry {purchase, rewards, price}.
        InfinityOfferEntry ToEntry() const;

        BOOST_DESCRIBE_CLASS(InfinityOfferItem, (), (purchase, rewards, price), (), ())
    };

    // The ladder of a range of payment groups.
    class PurchaseGroup {
    public:
        // The group numbers served, both ends included.
        IntRange paymentGroups;
        // The main line.
        std::vector<InfinityOfferItem> offers;
        // Repeated after the main line.
        std::vector<InfinityOfferItem> cycleOffers;
        // score = the step count at which its awards are granted.
        std::vector<GameEventScoreAward> scoreAwards;

        // The purchase of every item of offers, then of cycleOffers, that has one.
        std::vector<const IPurchaseData*> GetAllPurchases() const;
        // The item of step `element`: offers while element is below their count, else cycleOffers
        // at element minus that count, wrapped around; null for a negative element or an empty
        // cycle past the main line.
        const InfinityOfferItem* ItemAt(std::int32_t element) const;

        BOOST_DESCRIBE_CLASS(PurchaseGroup, (), (paymentGroups, offers, cycleOffers, scoreAwards), (), ())
    };

    // The pause after the last payment for players in high payment groups.
    korv::Duration lastBuyTimeout = korv::Duration::Days(21);
    // Payment groups from this value up wait lastBuyTimeout after their last payment.
    std::int32_t purchaseGroupTimeout = 4;
    // Country segments that choose the group instead of the payment group; null for none.
    std::shared_ptr<OfferSegmentation> segmentation;
    std::vector<PurchaseGroup> groups;

    // The calendar requirement; once it holds, for players whose payment group
    // (PaymentsData::GetPurchaseGroup) is purchaseGroupTimeout or more, Time(last payment +
    // lastBuyTimeout), met at once without payments.
    Requirement requirement() const override;
    // The ladder of the record: from the offer-segments A/B test's lists (by isSleeping) when the
    // applying test names this offer, else from groups; the first whose paymentGroups holds the
    // record's group, else the last; null for an empty list.
    const PurchaseGroup* GetPurchaseGroup(const OfferInfo& state) const;
    // In the record's ladder: offers at element below the main line's length, else the cycle list
    // wrapped around; an empty entry without a ladder or item.
    InfinityOfferEntry GetEntryAt(const OfferInfo& state, std::int32_t element) const override;
    // The record's ladder's scoreAwards.
    std::span<const GameEventScoreAward> GetScoreAwards(const OfferInfo& state) const override;
    // Pays the bonus mark whose score equals variant (the mark in force for variant, when its
    // score is exactly variant), in a transaction of source FreePartOfOffers naming this offer.
    void CollectBonusReward(const OfferInfo& state) const;
    // Whether a time-out takes a priced free step without paying it (a kind may take the price from
    // the record itself); false.
    virtual bool ShouldAutoCollectPrice(const ItemStack& price, OfferInfo& state) const;

    // variant + 1, then the bonus of the new step count; the offer stays Active.
    void OnPurchase(OfferInfo& state, const IPurchaseData& purchase) const override;
    // Takes the free step at variant (nothing for a paid step or one without rewards): sends
    // "OfferGiftReceived" ("infinity_free", the step), variant + 1, spends its price when it has
    // one and awards the rewards (source FreePartOfOffers), then the bonus of the new step count.
    // A player who cannot pay the price fails the request with the record unchanged.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    // Grants up to 10 free steps in a row from variant (stopping at a paid step, one without
    // rewards, or a priced one unless ShouldAutoCollectPrice), without bonuses and without paying
    // prices; then Ended, keeping ends.
    void OnTimeout(OfferInfo& state) const override;
    // Chooses the record's group (the payments module's group and sleeping flag under the
    // offer-segments A/B test naming this offer, else the segmentation's segment with the payment
    // group as default), then puts every paid step of the ladder on sale.
    void OnActivate(OfferInfo& state) const override;
    // variant 0, OnActivate, startCount + 1.
    void OnStart(OfferInfo& state) const override;

    BOOST_DESCRIBE_CLASS(InfinityOffers, (CalendarOffer), (lastBuyTimeout, purchaseGroupTimeout, segmentation, groups), (),
                         ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::InfinityOffers)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::InfinityOffers::InfinityOfferItem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::InfinityOffers::PurchaseGroup)
