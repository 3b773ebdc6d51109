#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/offer_event_observer.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/economy/inventory.h"

namespace tamrows::configs {

// A bank that collects a share of what the player spends of one resource and that the player can
// buy out for a fixed store price. The record's f is the collected amount, variant the instance
// index and group the segment or payment group (with isSleeping under the offer-segments A/B
// test). Rules run inside requests on the profile's thread and change only the record.
class PiggyBankOffer : public CalendarOffer, public IOfferEventObserver<Inventory::ItemStackSpending> {
public:
    // Which piggy-bank view the client shows.
    enum class Type : std::int32_t { Cash = 0, Energy = 1 };

    // One bank sold after another.
    class PiggyBankInstance {
    public:
        // The store package; its content is the collected amount.
        std::shared_ptr<OfferDynamicPurchaseData> purchase;
        // The collected resource and, as its amount, the least amount that can be bought.
        ItemStack minReward;
        // The most the bank holds.
        std::int32_t maxReward = 0;

        BOOST_DESCRIBE_CLASS(PiggyBankInstance, (), (purchase, minReward, maxReward), (), ())
    };

    // The banks of one group index.
    class PiggyBankPurchaseGroupVariant {
    public:
        // Sold one after another.
        std::vector<PiggyBankInstance> instances;
        // Repeat the last instance instead of completing.
        bool loopLast = false;

        BOOST_DESCRIBE_CLASS(PiggyBankPurchaseGroupVariant, (), (instances, loopLast), (), ())
    };

    // The share of each matching spending that goes into the bank.
    float cashback = 0.5f;
    // One entry per group index (clamped).
    std::vector<PiggyBankPurchaseGroupVariant> paymentGroupVariants;
    // Country segments that choose the group instead of the payment group; null for none.
    std::shared_ptr<OfferSegmentation> segmentation;
    Type type = Type::Cash;
    // The offer screen.
    AssetReferenceScene skin;
    // Above this much premium currency the bank does not start (0: no limit).
    std::int32_t maxCash = 0;
    // Show each whole unit collected as a display-only award.
    bool addFakeAward = false;
    // The next instance starts after a purchase only with at least this much of the sale left.
    korv::Duration minDuration = korv::Duration::Minutes(30);
    // Offer a last-chance pop-up when the bank can be bought.
    bool hasLastChance = true;

    // skin.
    AssetReferenceScene GetDefaultScreenSkin() const override { return skin; }
    // The calendar requirement; once it holds, Limit while maxCash is set and the player holds more
    // premium currency than maxCash.
    Requirement requirement() const override;
    // The variant the offer-segments A/B test gives for this offer and record, else the entry of
    // paymentGroupVariants at the record's group (clamped); an empty variant without entries.
    PiggyBankPurchaseGroupVariant GetGroup(const OfferInfo& state) const;
    // The instance of GetGroup at the record's variant (clamped); none without instances.
    std::optional<PiggyBankInstance> GetInstance(const OfferInfo& state) const;
    // Under the offer-segments A/B test naming this offer: the payments module's group and sleeping
    // flag; otherwise group = the segment of segmentation, or the payment group without one.
    void UpdateGroup(OfferInfo& state) const;
    // False while maxCash is set and the player holds at least maxCash premium currency; else
    // whether at least minDuration of the sale remains.
    bool CanContinue(const OfferInfo& state) const;
    // The single purchase of the current instance goes on sale (nothing without an instance).
    void ActivateInstance(OfferInfo& state) const;
    // Collecting: a spending of the instance's minReward stack (amount ignored) while f is below
    // maxReward adds cashback x the spent amount, capped at maxReward; with addFakeAward the rise of
    // the whole part is listed as a display-only award of this offer; changed is set.
    void Event(const Inventory::ItemStackSpending& spending, OfferInfo& state, bool& changed) const override;
    // Once f reaches minReward's amount: minReward with the amount floor(f) as the rewards, true;
    // else false and the payment does not start.
    bool CalculatePreProcessInfo(OfferInfo& state, const IPurchaseData& purchase,
                                 PaymentPreProcessInfo& info) const override;
    // The bank empties, the group is updated and the next instance goes on sale when CanContinue
    // and one is left (the last again with loopLast); otherwise Completed at now.
    void OnPurchase(OfferInfo& state, const IPurchaseData& purchase) const override;
    // variant 0, the group updated, the first instance on sale.
    void OnActivate(OfferInfo& state) const override;
    // hasLastChance and f reaches the instance's minReward amount.
    bool HasLastChance(const OfferInfo& state) const override;

    BOOST_DESCRIBE_NESTED_ENUM(Type, Cash, Energy)
    BOOST_DESCRIBE_CLASS(PiggyBankOffer, (CalendarOffer),
                         (cashback, paymentGroupVariants, segmentation, type, skin, maxCash, addFakeAward, minDuration,
                          hasLastChance),
                         (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PiggyBankOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PiggyBankOffer::PiggyBankInstance)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PiggyBankOffer::PiggyBankPurchaseGroupVariant)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PiggyBankOffer::Type)
