#pragma once

#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/framework/serialization/serialization.h"
#include "shared/economy/purchase_data.h"

namespace tamrows {

// Purchase or award details of a transaction. Built once by the caller and shared read-only.
class TransactionExtra {
public:
    // Every field empty.
    TransactionExtra() = default;
    // Only the detail text.
    explicit TransactionExtra(std::optional<std::string> detail) : detail(std::move(detail)) {}
    // A store purchase.
    TransactionExtra(float costUsd, std::shared_ptr<const IPurchaseData> purchase, std::optional<std::string> transactionId)
        : costUsd_(costUsd), purchase(std::move(purchase)), transactionId(std::move(transactionId)) {}
    // A web-shop purchase; the purchase id is kept as the detail.
    TransactionExtra(std::optional<std::string> purchaseId, std::optional<std::string> transactionId, float costUsd,
                     std::shared_ptr<const XsollaPurchase> xsollaPurchase)
        : costUsd_(costUsd),
          xsollaPurchase(std::move(xsollaPurchase)),
          detail(std::move(purchaseId)),
          transactionId(std::move(transactionId)) {}

    // An extra whose detail is the default (non-strict) JSON text of `data`.
    template <class T>
    static std::shared_ptr<TransactionExtra> From(const T& data) {
        return std::make_shared<TransactionExtra>(korv::Serialization::SerializeToString(data, false));
    }

    // The real-money price in US dollars (set only by a constructor).
    float costUsd() const noexcept { return costUsd_; }
    // The default JSON text of a TransactionDetails of this extra's detail, transaction id and cost.
    std::string GetDetails() const;

private:
    float costUsd_ = 0;

public:
    // The store purchase's config; its currency values feed the average currency cost.
    std::shared_ptr<const IPurchaseData> purchase;
    // The web-shop purchase record.
    std::shared_ptr<const XsollaPurchase> xsollaPurchase;
    // Free detail text: a detail record's JSON, a web-shop purchase id, a short value.
    std::optional<std::string> detail;
    // The store or web-shop transaction id.
    std::optional<std::string> transactionId;
    // A raw package or network name for statistics.
    std::optional<std::string> paymentPackage;
};

// The record written into statistics as a transaction's source detail.
class TransactionDetails {
public:
    std::optional<std::string> detail;
    std::optional<std::string> transactionId;
    float costUsd = 0;

    BOOST_DESCRIBE_CLASS(TransactionDetails, (), (detail, transactionId, costUsd), (), ())
};

// The detail of an administrative award (the awardee) or of an offer-wall award (its event id).
class AwardDetail {
public:
    std::optional<std::string> user;
    std::optional<std::string> eventId;

    BOOST_DESCRIBE_CLASS(AwardDetail, (), (user, eventId), (), ())
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::TransactionDetails> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto properties = korv::Members("detail", "transactionId", "costUsd");
};
template <>
struct korv::SerializationTraits<tamrows::AwardDetail> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto properties = korv::Members("user", "eventId");
};
