#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/contracts/billing_platforms.h"
#include "shared/contracts/detail/service_envelope.h"
#include "shared/contracts/time_types.h"

namespace quarnel::ulmo {
class IProjectEvent;
}

// The billing service's shared records and its transaction records. Plain data: every field public
// and writable, named as the service knows it, created empty (absent texts, records and sequences,
// zero numbers, false flags, the empty date-time, absent optional values) unless a default is
// given; nothing is validated. Texts and records that may be absent are std::optional and
// std::shared_ptr.
namespace quarnel::billing {

// State of a payment or transaction at the billing service.
enum class PaymentStatus : std::int32_t {
    Errored = -1,
    Created = 0,
    Validated = 1,
    Completed = 2,
    Refunded = 3,
    Cancelled = 4,
};

// Sort direction of a listing.
enum class Order : std::int32_t {
    Asc = 0,
    Desc = 1,
};

// The answer envelope of the billing service.
template <class TData>
using BillingResponse = detail::ServiceEnvelope<TData>;

// Attribution and consent data attached to a payment or transaction. A value record: equal when
// all five fields are equal (texts by ordinal comparison, flags including absence); the copy
// constructor copies field by field.
struct MarketingInfo final {
    std::optional<std::string> AppsflyerId;
    std::optional<std::string> Ip;
    std::optional<bool> GdprApplies;
    std::optional<bool> AdUserDataEnabled;
    std::optional<bool> AdPersonalizationEnabled;

    friend bool operator==(const MarketingInfo&, const MarketingInfo&) = default;
    // Consistent with equality.
    std::size_t GetHashCode() const;
    // "MarketingInfo { AppsflyerId = x, Ip = , GdprApplies = True, ... }": absent values print
    // empty, flags as True or False.
    std::string ToString() const;
};

// Ids for forwarding a purchase to the attribution service.
struct AppsflyerData {
    std::optional<std::string> AppsflyerId;
    // The iOS advertising and vendor ids, the Android advertising id.
    std::optional<std::string> Idfa;
    std::optional<std::string> Idfv;
    std::optional<std::string> AdvertisingId;
};

// Where the billing service forwards a purchase's statistics.
struct CommonStatisticRequest {
    // Forward to the in-house statistics service.
    bool Tallyra = false;
    // Forward to the attribution service with these ids.
    std::shared_ptr<AppsflyerData> Appsflyer;
    // The game's own statistics event, forwarded unchanged.
    std::shared_ptr<ulmo::IProjectEvent> Project;
};

struct CommonStatisticResponse {
    bool Tallyra = false;
    std::shared_ptr<AppsflyerData> Appsflyer;
    // The forwarding state was changed by this call.
    bool IsUpdated = false;
};

// Transaction records. TransactionId is the store transaction (the key); PackageId the store
// product id; ExtensionPackageId the bought variant; ProductId the obsolete former name of
// PackageId ("This is obsolete model. Use PackageId instead"); Platform a billing platform id.
struct CreateTransactionRequest {
    std::optional<std::string> TransactionId;
    std::optional<std::string> PlayerId;
    std::optional<std::string> ProductId;
    std::optional<std::string> Platform;
    PaymentStatus Status = PaymentStatus::Created;
    std::optional<std::string> Token;
    std::optional<std::string> Country;
    std::optional<std::string> Currency;
    double Cost = 0;
    double CostUsd = 0;
    double Tax = 0;
    double TaxUsd = 0;
    std::optional<std::string> Receipt;
    double PaymentDate = 0;
    std::optional<std::string> Meta;
    std::shared_ptr<billing::MarketingInfo> MarketingInfo;
    std::shared_ptr<CommonStatisticResponse> Stat;
    // Do not forward statistics for this change.
    bool SkipStat = false;
};

struct UpdateTransactionRequest {
    std::optional<std::string> TransactionId;
    std::optional<std::string> PlayerId;
    std::optional<std::string> ProductId;
    std::optional<std::string> Platform;
    std::optional<PaymentStatus> Status;
    std::optional<std::string> Token;
    std::optional<std::string> Country;
    std::optional<std::string> Currency;
    double Cost = 0;
    double CostUsd = 0;
    double Tax = 0;
    double TaxUsd = 0;
    std::optional<std::string> Receipt;
    double PaymentDate = 0;
    std::optional<std::string> Meta;
    std::shared_ptr<billing::MarketingInfo> MarketingInfo;
    std::shared_ptr<CommonStatisticResponse> Stat;
    bool SkipStat = false;
};

struct CreateTransactionResponse {
    std::optional<std::string> TransactionId;
    std::optional<std::string> PlayerId;
    std::optional<std::string> ProductId;
    std::optional<std::string> Platform;
    std::optional<PaymentStatus> Status;
    std::optional<std::string> Token;
    std::optional<std::string> Country;
    std::optional<std::string> Currency;
    std::optional<double> Cost;
    std::optional<double> CostUsd;
    std::optional<double> Tax;
    std::optional<double> TaxUsd;
    std::optional<std::string> Receipt;
    std::optional<double> PaymentDate;
    std::optional<std::string> Meta;
    std::shared_ptr<billing::MarketingInfo> MarketingInfo;
    std::shared_ptr<CommonStatisticResponse> Stat;
    // The stored record was changed.
    bool IsUpdated = false;
};

struct UpdateTransactionResponse {
    std::optional<std::string> TransactionId;
    std::optional<std::string> PlayerId;
    std::optional<std::string> ProductId;
    std::optional<std::string> Platform;
    std::optional<PaymentStatus> Status;
    std::optional<std::string> Token;
    std::optional<std::string> Country;
    std::optional<std::string> Currency;
    std::optional<double> Cost;
    std::optional<double> CostUsd;
    std::optional<double> Tax;
    std::optional<double> TaxUsd;
    std::optional<std::string> Receipt;
    std::optional<double> PaymentDate;
    std::optional<double> Timestamp;
    std::optional<std::string> Meta;
    std::shared_ptr<billing::MarketingInfo> MarketingInfo;
    std::shared_ptr<CommonStatisticResponse> Stat;
    bool IsUpdated = false;
};

// One stored transaction in a listing.
struct GetTransactionsResponse {
    std::optional<std::string> TransactionId;
    std::optional<std::string> PlayerId;
    std::optional<std::string> PackageId;
    std::optional<std::string> ExtensionPackageId;
    // Obsolete: use PackageId.
    std::optional<std::string> ProductId;
    std::optional<std::string> Platform;
    std::optional<PaymentStatus> Status;
    std::optional<std::string> Token;
    std::optional<std::string> Country;
    std::optional<std::string> Currency;
    std::optional<double> Cost;
    std::optional<double> CostUsd;
    std::optional<double> Tax;
    std::optional<double> TaxUsd;
    std::optional<std::string> Receipt;
    std::optional<double> PaymentDate;
    std::optional<double> Timestamp;
    std::optional<std::string> Meta;
    std::shared_ptr<billing::MarketingInfo> MarketingInfo;
    std::shared_ptr<CommonStatisticResponse> Stat;
};

// Same fields as GetTransactionsResponse.
struct GetPlayerTransactionsResponse : GetTransactionsResponse {};
struct GetProductTransactionsResponse : GetTransactionsResponse {};

// One stored transaction read by its id (note the field order: Status before Platform, the amounts
// before Country and Currency).
struct GetTransactionResponse {
    std::optional<std::string> TransactionId;
    std::optional<std::string> PlayerId;
    std::optional<std::string> PackageId;
    std::optional<std::string> ExtensionPackageId;
    // Obsolete: use PackageId.
    std::optional<std::string> ProductId;
    std::optional<PaymentStatus> Status;
    std::optional<std::string> Platform;
    std::optional<std::string> Token;
    std::optional<double> Cost;
    std::optional<double> CostUsd;
    std::optional<double> Tax;
    std::optional<double> TaxUsd;
    std::optional<std::string> Country;
    std::optional<std::string> Currency;
    std::optional<std::string> Receipt;
    std::optional<double> PaymentDate;
    std::optional<double> Timestamp;
    std::optional<std::string> Meta;
    std::shared_ptr<billing::MarketingInfo> MarketingInfo;
    std::shared_ptr<CommonStatisticResponse> Stat;
};

// The store's own view of a transaction.
struct ProviderTransactionResponse {
    std::optional<std::string> TransactionId;
    std::optional<std::string> PackageId;
    std::optional<std::string> ExtensionPackageId;
    // Obsolete: use PackageId.
    std::optional<std::string> ProductId;
    // The store's purchase time.
    std::int64_t PurchaseDate = 0;
};

struct GetTransactionsByOrderIdResponse {
    std::shared_ptr<GetTransactionResponse> Transaction;
    std::shared_ptr<ProviderTransactionResponse> ProviderTransaction;
};

// Queries.
struct GetTransactionRequest {
    std::optional<std::string> TransactionId;
    std::optional<std::string> Platform;
    // Names of the fields wanted in the answer.
    std::optional<std::vector<std::string>> Fields;
};

struct GetPlayerTransactionsRequest {
    std::optional<std::string> PlayerId;
    billing::Order Order = billing::Order::Asc;
    std::int32_t Offset = 0;
    std::int32_t Limit = 50;
    DateTime From{};
    DateTime To{};
    std::optional<std::string> Platform;
    std::optional<std::vector<std::string>> Fields;
};

struct GetProductTransactionsRequest {
    std::optional<std::string> PackageId;
    // Obsolete: use PackageId.
    std::optional<std::string> ProductId;
    billing::Order Order = billing::Order::Asc;
    std::int32_t Offset = 0;
    std::int32_t Limit = 50;
    std::optional<std::string> Platform;
    std::optional<std::vector<std::string>> Fields;
};

struct GetTransactionsByExtensionPackageIdRequest {
    std::optional<std::string> ExtensionPackageId;
    std::int32_t Offset = 0;
    std::int32_t Limit = 50;
    DateTime From{};
    DateTime To{};
    std::optional<std::string> Platform;
    billing::Order Order = billing::Order::Asc;
};

struct GetTransactionsByOrderIdRequest {
    // The store's order id.
    std::optional<std::string> OrderId;
    std::optional<std::string> Platform;
};

struct Paging {
    billing::Order Order = billing::Order::Asc;
    std::int32_t Offset = 0;
    std::int32_t Limit = 50;
};

// Bounds on the store's payment time, on the time the service recorded it, and on either.
struct DateRange {
    std::optional<DateTime> ActualPaymentTimestampFrom;
    std::optional<DateTime> ActualPaymentTimestampTo;
    std::optional<DateTime> ServerPaymentTimestampFrom;
    std::optional<DateTime> ServerPaymentTimestampTo;
    std::optional<DateTime> AnyPaymentTimestampFrom;
    std::optional<DateTime> AnyPaymentTimestampTo;
};

struct GetTransactionsRequest {
    billing::Order Order = billing::Order::Asc;
    std::int32_t Offset = 0;
    std::int32_t Limit = 50;
    std::optional<DateTime> ActualPaymentTimestampFrom;
    std::optional<DateTime> ActualPaymentTimestampTo;
    std::optional<DateTime> ServerPaymentTimestampFrom;
    std::optional<DateTime> ServerPaymentTimestampTo;
    std::optional<DateTime> AnyPaymentTimestampFrom;
    std::optional<DateTime> AnyPaymentTimestampTo;
    std::optional<std::string> Platform;
    DateTime From{};
    DateTime To{};
    // A separate paging of its own, with the defaults.
    std::shared_ptr<billing::Paging> Paging = std::make_shared<billing::Paging>();
};

struct SearchTransactionsRequest {
    std::optional<std::string> ExtensionPackageId;
    std::optional<std::string> PlayerId;
    std::optional<std::string> PackageId;
    std::optional<std::string> Platform;
    std::shared_ptr<billing::DateRange> DateRange;
    // Never absent in a new request.
    std::shared_ptr<billing::Paging> Paging = std::make_shared<billing::Paging>();
};

}  // namespace quarnel::billing

template <>
struct std::hash<quarnel::billing::MarketingInfo> {
    std::size_t operator()(const quarnel::billing::MarketingInfo& value) const { return value.GetHashCode(); }
};
