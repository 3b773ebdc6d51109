#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/live_offer.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

// The variant of the stamp card: the segment it uses.
class StampCardOfferVariant : public LiveOfferVariant {
public:
    std::int32_t segmentIndex = 0;

    BOOST_DESCRIBE_CLASS(StampCardOfferVariant, (LiveOfferVariant), (segmentIndex), (), ())
};

// A live offer whose payments earn stamps on a card; opening stamps pays their prizes and opening
// the last one the main prize.
class StampCardBonusOffer : public LiveOffer<StampCardOfferVariant> {
public:
    // One stamp of the card.
    class StampConfig {
    public:
        std::vector<ItemStack> rewards;
        std::shared_ptr<Icon> prizeIcon;

        BOOST_DESCRIBE_CLASS(StampConfig, (), (rewards, prizeIcon), (), ())
    };

    // A purchase that earns more than one stamp: a purchase definition, or a live-offer purchase
    // by its id.
    class ExtraStampConfig {
    public:
        std::shared_ptr<PurchaseData> data;
        std::string liveOfferPurchaseId;
        std::int32_t stamps = 0;

        BOOST_DESCRIBE_CLASS(ExtraStampConfig, (), (data, liveOfferPurchaseId, stamps), (), ())
    };

    // The card of a segment.
    class StampCardOfferSegment {
    public:
        // Stamps earned at activation.
        std::int32_t startAvailableCount = 0;
        // The card in opening order; its length is the card size.
        std::vector<StampConfig> stamps;
        // Paid when the last stamp is opened.
        std::vector<ItemStack> mainReward;
        std::vector<ExtraStampConfig> extraStamps;

        BOOST_DESCRIBE_CLASS(StampCardOfferSegment, (), (startAvailableCount, stamps, mainReward, extraStamps), (), ())
    };

    // The player's card, kept in the offer record.
    class StampState {
    public:
        // Stamps earned, at most the card size.
        std::int32_t availableCount = 0;
        // Stamps opened so far.
        std::int32_t openedCount = 0;

        BOOST_DESCRIBE_CLASS(StampState, (), (availableCount, openedCount), (), ())
    };

    std::vector<StampCardOfferSegment> segments;
    // Shown by the client.
    std::shared_ptr<Icon> notificationIcon;

    BOOST_DESCRIBE_CLASS(StampCardBonusOffer, (LiveOffer<StampCardOfferVariant>), (segments, notificationIcon), (), ())
};

}  // namespace tamrows::configs
