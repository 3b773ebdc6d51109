#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/live_offer.h"
#include "shared/configs/live/offers/offer_event_observer.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/framework/configloader/config_type.h"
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
class StampCardBonusOffer : public LiveOffer<StampCardOfferVariant>, public IOfferEventObserver<PaymentEvent> {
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

    // After the base interaction, opens the earned stamps from openedCount up to availableCount in
    // one transaction (source StampCard, no item); opening the last stamp of the card also pays
    // the segment's mainReward.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    bool showIconBackground() const override { return false; }
    // A new card with the segment's startAvailableCount earned (at most the card size), then the
    // variant's purchases on sale.
    void OnActivate(OfferInfo& state, const StampCardOfferVariant& variant) const override;
    using LiveOffer<StampCardOfferVariant>::OnActivate;
    // Earning: a subscription earns nothing; another payment earns the stamps of the first
    // matching extraStamps entry, else 1, up to the card size. Sets `changed` only when the card
    // took stamps.
    void Event(const PaymentEvent& payment, OfferInfo& state, bool& changed) const override;
    // The segment of the variant the current profile's record points to.
    const StampCardOfferSegment& GetSegment() const;
    // The segment a variant names: segments at its segmentIndex, the first one when the index is
    // outside the list; an empty segment without segments or variant.
    const StampCardOfferSegment& GetSegment(const StampCardOfferVariant* variant) const;

    BOOST_DESCRIBE_CLASS(StampCardBonusOffer, (LiveOffer<StampCardOfferVariant>), (segments, notificationIcon), (), ())
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::StampCardBonusOffer::StampState> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOffer<tamrows::configs::StampCardOfferVariant>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOffer<tamrows::configs::StampCardOfferVariant>::Version)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::StampCardBonusOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::StampCardBonusOffer::ExtraStampConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::StampCardBonusOffer::StampCardOfferSegment)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::StampCardBonusOffer::StampConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::StampCardOfferVariant)
