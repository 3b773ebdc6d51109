#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/configs/live/offers/offer_info.h"
#include "shared/framework/core/timestamp.h"

namespace korv {
class Profile;
}

namespace tamrows {
class IPurchaseData;
class TransactionInfo;
}  // namespace tamrows

namespace tamrows::configs {

class OfferBase;
class PaymentPreProcessInfo;

// What a start-up asks the offers module to start: the offer, the sale's end, its style, version
// and the config that starts it. Also the payload of the module's start request (fields in
// declared order).
struct OfferStartParameters {
    std::shared_ptr<OfferBase> offer;
    korv::Timestamp endTime;
    std::optional<std::string> style;
    std::int32_t version = 0;
    std::shared_ptr<korv::GameItemOrComponent> starter;

    BOOST_DESCRIBE_CLASS(OfferStartParameters, (), (offer, endTime, style, version, starter), (), ())
};

// What the offer rules ask of the player's Offers module: the records, starting an offer, and
// which offer handles a payment. The module sits above the configuration model and implements this
// interface; rules find it through the profile by the module's name, as IInventoryFacts::Of does.
// The profile's thread, inside requests or display.
class IOfferFacts {
public:
    virtual ~IOfferFacts() = default;

    // The record's state; None without a record.
    virtual OfferState GetState(const OfferBase& offer) const = 0;
    // The record's ends; the null time without a record.
    virtual korv::Timestamp GetLastCompletion(const OfferBase& offer) const = 0;
    // The offer's record, or null.
    virtual OfferInfo* GetRecord(const OfferBase& offer) const = 0;
    // Starts the offer: nothing for a null offer or a Hidden or Active record; otherwise a fresh
    // record keeping only startCount, with starter, version, style and ends = endTime, then the
    // offer's OnStart.
    virtual void DoStartOffer(const OfferStartParameters& parameters) = 0;
    // Makes the offer startable again: a record that is Ended or Completed becomes None with
    // startCount 0; a running or hidden offer, and an offer without a record, are left alone.
    virtual void ResetOffer(const OfferBase& offer) = 0;
    // The offer whose record sells the purchase (an Active one before others, then the latest
    // ends), with its record; false when none does.
    virtual bool TryGetOfferHandlingPayment(const IPurchaseData& purchase, std::shared_ptr<OfferBase>& offer,
                                            OfferInfo*& record) const = 0;
    // The handling offer becomes info.purchasable and its CalculatePreProcessInfo decides; false
    // without one.
    virtual bool TryCalculatePreProcessInfo(const IPurchaseData& purchase, PaymentPreProcessInfo& info) = 0;
    // Hands a confirmed payment to the offer that handles it (info.purchasable when that is an
    // offer with a record, else the one TryGetOfferHandlingPayment finds): raises the offer
    // purchase event, then the offer's OnPurchase. Answers the offer, or null when none handles it.
    virtual std::shared_ptr<OfferBase> OfferPurchase(const IPurchaseData& purchase, PaymentPreProcessInfo& info,
                                                     const TransactionInfo& transaction) = 0;

    // The profile's "Offers" module as these facts, taken read-only or for writing (marked
    // changed). Throws KeyNotFoundException when no module of that name is registered and
    // InvalidOperationException when the registered one does not implement this interface.
    static IOfferFacts& Of(korv::Profile& profile, bool readOnly = true);
    // The current profile's facts; null without a current profile.
    static IOfferFacts* Current(bool readOnly = true);
};

}  // namespace tamrows::configs

KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::OfferStartParameters)
