#pragma once

#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/live/offers/detail/config_set_holder.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/has_prerequisites.h"

namespace tamrows::configs {

class ExpeditionNode;

// The endless sequence of one- or two-package offers: a fixed starting chain for new players,
// then variants by payment group with a cooldown between sales. It never leaves the cycle: after
// every purchase or time-out it is Hidden until the cooldown has passed.
class MainOffers : public OfferBase, public IHasPrerequisites {
public:
    // The variants of one payment group.
    class PaymentGroupInfo {
    public:
        // Ordered variants of the group.
        std::vector<PurchasePair> variants;
        // The length of a sale.
        korv::Duration duration;
        // The pause after a sale.
        korv::Duration cooldown;

        BOOST_DESCRIBE_CLASS(PaymentGroupInfo, (), (variants, duration, cooldown), (), ())
    };

    // One offer of the starting chain.
    class StartingOfferInfo {
    public:
        PurchasePair purchases;
        korv::Duration duration;

        BOOST_DESCRIBE_CLASS(StartingOfferInfo, (), (purchases, duration), (), ())
    };

    // One entry per payment group 0 to 5 (index = group).
    std::vector<PaymentGroupInfo> paymentGroups;
    // The starting chain, in order.
    std::vector<StartingOfferInfo> startingOffers;
    // Style names; each activation picks one at random.
    std::vector<std::string> randomStyles;

    // The main offer of the loaded configuration; null before its initialisation and after a
    // reload without one.
    static MainOffers* Instance() noexcept { return instance_.Get(); }
    // Publishes Instance, reports (a warning with the offer's name) every payment group the payment
    // settings can give (0 to the number of thresholds + 1; 0 to MAX_PURCHASE_GROUP without
    // loaded settings) that has no entry or an entry without variants, whose activations would
    // fail; then the base initialisation.
    void Init() override;

    // The expedition node of the new-player-experience step MainOffers; null without one.
    const ExpeditionNode* requireNode() const;
    // That node completed; once it is, the player holds no Normal energy (ItemsBelow of one).
    Requirement requirement() const override;
    // Whether the current player's record exists and has left the starting chain (group 0 or more).
    bool IsInitialChainCompleted() const;
    // Moves the record on after a sale: in the group cycle variant += deltaVariant (clamped at the
    // next activation); in the starting chain a negative delta goes to the next starting offer and
    // a purchase leaves the chain (group 0). Then Hidden directly (no statistics, no completion
    // event) until now + the cooldown of the group's entry (clamped to the list; none for an empty
    // list).
    void ScheduleNext(OfferInfo& state, std::int32_t deltaVariant) const;

    // The base purchase (Completed), then ScheduleNext(+1).
    void OnPurchase(OfferInfo& state, const IPurchaseData& purchase) const override;
    // The base time-out (Ended), then ScheduleNext(-1).
    void OnTimeout(OfferInfo& state) const override;
    // In the starting chain: a random style and the starting offer at variant, on sale for its
    // duration. Past it: the payment group g (a change restarts at variant 0 when rising and at
    // the last variant when falling), a random style, and the pair at variant (clamped to g's
    // variants) on sale for g's duration. A style is drawn (GetRandomItem on the request's
    // generator, none for an empty list) at each of the two points. Fails with
    // ArgumentOutOfRangeException (out of bounds) and the record unchanged when g has no entry or
    // its entry no variants.
    void OnActivate(OfferInfo& state) const override;
    // group -1 (the starting chain), OnActivate, startCount + 1.
    void OnStart(OfferInfo& state) const override;
    bool waitOtherOffers() const override { return true; }

    BOOST_DESCRIBE_CLASS(MainOffers, (OfferBase), (paymentGroups, startingOffers, randomStyles), (), ())

private:
    static inline detail::ConfigSetPointer<MainOffers> instance_;
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MainOffers)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MainOffers::PaymentGroupInfo)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MainOffers::StartingOfferInfo)
