#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/contracts/billing_records.h"
#include "shared/contracts/errors.h"

namespace quarnel::statistic {
struct StatisticEventModel;
}
namespace quarnel::ulmo {
struct UlmoAnalyticEventModel;
namespace client {
struct UlmoEventModel;
}
}  // namespace quarnel::ulmo

// The billing service's payment, subscription, statistics-forwarding and tax records, and the error
// of its client. Plain data as in billing_records.h.
namespace quarnel::billing {

enum class SubscriptionStatus : std::int32_t {
    Errored = -1,
    Created = 0,
    Active = 1,
    Graced = 2,
    Pause = 3,
    Hold = 4,
    Cancelled = 5,
    Revoked = 6,
    Expired = 7,
    Refunded = 8,
};

// The store's subscription notification types, numbered as the store numbers them.
enum class NotificationType : std::int32_t {
    SubscriptionRecovered = 1,
    SubscriptionRenewed = 2,
    SubscriptionCanceled = 3,
    SubscriptionPurchased = 4,
    SubscriptionOnHold = 5,
    SubscriptionInGracePeriod = 6,
    SubscriptionRestarted = 7,
    SubscriptionPriceChangeConfirmed = 8,
    SubscriptionDeffered = 9,
    SubscriptionPaused = 10,
    SubscriptionPauseScheduleChanged = 11,
    SubscriptionRevoked = 12,
    SubscriptionExpired = 13,
};

// Created for a store purchase; completed later with CompletePaymentRequest.
struct CreatePaymentRequest {
    std::optional<std::string> Platform;
    std::optional<std::string> PlayerId;
    // Obsolete: use PackageId.
    std::optional<std::string> ProductId;
    double Cost = 0;
    std::optional<double> CostUsd;
    std::optional<double> Tax;
    std::optional<double> TaxUsd;
    std::optional<std::string> Currency;
    std::optional<std::string> Country;
    std::optional<std::string> Receipt;
    std::optional<std::string> Meta;
    std::shared_ptr<billing::MarketingInfo> MarketingInfo;
    std::optional<std::string> PaymentPlatform;
    // Obsolete: use MarketingInfo.
    std::optional<std::string> AppsflyerId;
    std::shared_ptr<CommonStatisticRequest> Stat;
    // Obsolete.
    std::shared_ptr<statistic::StatisticEventModel> ProjectStat;
    // Obsolete.
    std::shared_ptr<ulmo::client::UlmoEventModel> UlmoStat;
    // The purchase's analytics event.
    std::shared_ptr<ulmo::UlmoAnalyticEventModel> AnalyticEvent;
    std::optional<std::string> PackageId;
    std::optional<std::string> ExtensionPackageId;
};

struct CreatePaymentResponse {
    std::optional<std::string> TransactionId;
    std::optional<std::string> PlayerId;
    std::optional<std::string> ProductId;
    std::optional<std::string> PackageId;
    std::optional<std::string> ExtensionPackageId;
    PaymentStatus Status = PaymentStatus::Created;
    // Absent (with IsSubscription false) for a one-time purchase.
    std::optional<billing::SubscriptionStatus> SubscriptionStatus;
    std::optional<std::string> Platform;
    std::optional<double> Cost;
    std::optional<double> CostUsd;
    std::optional<double> Tax;
    // The exchange rate applied.
    std::optional<double> Rate;
    std::optional<double> TaxUsd;
    std::optional<std::string> Currency;
    std::optional<std::string> Country;
    std::optional<double> PaymentDate;
    std::optional<double> Timestamp;
    bool IsSubscription = false;
    // This purchase used up the subscription's trial period.
    std::optional<bool> TrialConsumed;
    // End of the subscription period, Unix milliseconds.
    std::optional<std::int64_t> ExpirationDate;
    // A store test purchase.
    std::optional<bool> Sandbox;
    std::optional<std::string> Meta;
    std::shared_ptr<billing::MarketingInfo> MarketingInfo;
};

struct CompletePaymentRequest {
    // As answered by the create call.
    std::optional<std::string> TransactionId;
    std::optional<std::string> Platform;
    // Obsolete: use MarketingInfo.
    std::optional<std::string> AppsflyerId;
    std::optional<std::string> Meta;
    std::shared_ptr<billing::MarketingInfo> MarketingInfo;
    std::shared_ptr<CommonStatisticRequest> Stat;
    // Obsolete.
    std::shared_ptr<statistic::StatisticEventModel> ProjectStat;
    // Obsolete.
    std::shared_ptr<ulmo::client::UlmoEventModel> UlmoStat;
    std::shared_ptr<ulmo::UlmoAnalyticEventModel> AnalyticEvent;
    std::optional<std::string> ExtensionPackageId;
};

struct CompletePaymentResponse {
    std::optional<std::string> TransactionId;
    std::optional<std::string> PlayerId;
    std::optional<std::string> ProductId;
    std::optional<std::string> PackageId;
    std::optional<std::string> ExtensionPackageId;
    PaymentStatus Status = PaymentStatus::Created;
    std::optional<std::string> Platform;
    std::optional<double> Cost;
    std::optional<double> CostUsd;
    std::optional<double> Rate;
    std::optional<std::string> Currency;
    std::optional<std::string> Country;
    std::optional<double> PaymentDate;
    std::optional<std::string> Meta;
    std::shared_ptr<billing::MarketingInfo> MarketingInfo;
};

// The store's server-to-server message about a subscription.
struct SubscriptionNotification {
    billing::NotificationType NotificationType = static_cast<billing::NotificationType>(0);
    std::optional<std::string> TransactionId;
    std::optional<std::string> OriginalTransactionId;
    std::optional<std::string> ProductId;
    std::int64_t Expire = 0;
    // In a trial period.
    bool Trial = false;
    std::optional<std::string> PurchaseToken;
};

struct PaymentNotificationRequest {
    std::optional<std::string> Platform;
    // Event time, Unix milliseconds.
    std::int64_t EventTimeMillis = 0;
    // The app's package name at the store.
    std::optional<std::string> PackageName;
    std::shared_ptr<billing::SubscriptionNotification> SubscriptionNotification;
};

struct PaymentNotificationResponse {
    // A NotificationType value.
    std::int32_t NotificationType = 0;
    std::optional<std::string> OriginalTransactionId;
    std::int64_t Expire = 0;
    bool Trial = false;
};

struct GetSubscriptionRequest {
    // The subscription's purchase transaction.
    std::optional<std::string> TransactionId;
    std::optional<std::string> Platform;
    // Obsolete: ask for the linked transactions.
    bool Links = false;
    bool Validate = false;
};

struct GetSubscriptionsRequest {
    std::optional<std::string> PlayerId;
    std::optional<std::string> Platform;
    bool Links = false;
};

// One transaction of a subscription (first purchase or renewal).
struct SubscriptionLink {
    std::optional<std::string> TransactionId;
    PaymentStatus Status = PaymentStatus::Created;
    std::optional<std::string> Token;
    std::optional<std::string> PlayerId;
    std::optional<std::string> ProductId;
    std::optional<double> Cost;
    std::optional<std::string> Currency;
    std::optional<std::string> Country;
    std::optional<double> CostUsd;
    std::optional<double> Tax;
    std::optional<double> TaxUsd;
    std::optional<std::int64_t> PaymentDate;
};

struct GetSubscriptionResponse {
    std::optional<std::string> TransactionId;
    std::optional<std::string> SubscriptionId;
    SubscriptionStatus Status = SubscriptionStatus::Created;
    std::optional<std::string> Token;
    std::optional<std::string> Platform;
    std::optional<std::string> PlayerId;
    // The subscription's trial period is used up.
    bool TrialConsumed = false;
    // Unix milliseconds.
    std::optional<std::int64_t> ExpirationDate;
    std::optional<std::vector<SubscriptionLink>> Links;
};

// The purchase data forwarded to the in-house statistics service or to the game's own statistics.
struct PurchaseStatisticData {
    std::optional<std::string> PlayerId;
    std::optional<std::string> TransactionId;
    std::optional<std::string> PackageId;
    std::int32_t Amount = 0;
    double Tax = 0;
    double Timestamp = 0;
};

struct SendToTallyraRequest {
    struct TallyraData : PurchaseStatisticData {};

    std::optional<std::string> Platform;
    std::optional<std::string> Event;
    std::shared_ptr<TallyraData> Data;
};

struct SendToProjectRequest {
    struct ProjectData : PurchaseStatisticData {};

    std::optional<std::string> Platform;
    std::optional<std::string> Event;
    std::shared_ptr<ProjectData> Data;
};

struct SendToAppsflyerRequest {
    // Distinct from the top-level AppsflyerData.
    struct AppsflyerData {
        std::optional<std::string> AppsflyerId;
        std::optional<std::string> ProductId;
        std::optional<std::string> TransactionId;
        std::optional<std::string> Idfa;
        std::optional<std::string> AdvertisingId;
        std::optional<std::string> Currency;
        double Cost = 0;
        double CostUsd = 0;
        double Tax = 0;
        double TaxUsd = 0;
        std::int32_t EventTime = 0;
    };

    std::optional<std::string> Platform;
    std::optional<std::string> Event;
    std::shared_ptr<AppsflyerData> Data;
};

struct GetTaxRequest {
    std::optional<std::string> Platform;
    std::optional<std::string> Currency;
    std::optional<std::string> Country;
    double Cost = 0;
};

struct GetTaxResponse {
    // The tax for the given cost.
    double Tax = 0;
};

struct GetExchangeRateRequest {
    std::optional<std::string> Currency;
};

struct GetExchangeRateResponse {
    // The exchange rate between Currency and the US dollar.
    double Rate = 0;
};

// Raised by a billing service client when a call fails. Construction takes, in order, the optional
// HTTP status code, the service's error code, the message and the inner error.
class BillingException : public ServiceCallException {
public:
    using ServiceCallException::ServiceCallException;
};

}  // namespace quarnel::billing
