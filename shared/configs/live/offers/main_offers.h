#pragma once

#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/live/offers/detail/config_set_holder.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/duration.h"

namespace tamrows::configs {

// The endless sequence of one- or two-package offers: a fixed starting chain for new players,
// then variants by payment group with a cooldown between sales.
class MainOffers : public OfferBase {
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
    // Publishes Instance, then the base initialisation.
    void Init() override;

    BOOST_DESCRIBE_CLASS(MainOffers, (OfferBase), (paymentGroups, startingOffers, randomStyles), (), ())

private:
    static inline detail::ConfigSetPointer<MainOffers> instance_;
};

}  // namespace tamrows::configs
