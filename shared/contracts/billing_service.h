#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "shared/contracts/billing_payments.h"
#include "shared/contracts/billing_records.h"
#include "shared/contracts/cancellation.h"
#include "shared/framework/core/task.h"

// The billing service's operation set. Every operation takes its request record and a cancellation
// token and returns a task of the answer: a single record as a shared pointer (null for no record),
// a list as an optional vector (absent for no array). A client reports a failed call by failing
// the task with BillingException.
namespace quarnel::billing {

template <class T>
using RecordTask = korv::Task<std::shared_ptr<T>>;
template <class T>
using ArrayTask = korv::Task<std::optional<std::vector<T>>>;

class ICurrency {
public:
    virtual ~ICurrency() = default;
    virtual RecordTask<GetExchangeRateResponse> GetExchangeRate(GetExchangeRateRequest request,
                                                                CancellationToken cancellationToken) = 0;
};

class IPayment {
public:
    virtual ~IPayment() = default;
    virtual RecordTask<CreatePaymentResponse> CreatePayment(CreatePaymentRequest request,
                                                            CancellationToken cancellationToken) = 0;
    virtual RecordTask<CompletePaymentResponse> CompletePayment(CompletePaymentRequest request,
                                                                CancellationToken cancellationToken) = 0;
    virtual RecordTask<PaymentNotificationResponse> Notification(PaymentNotificationRequest request,
                                                                 CancellationToken cancellationToken) = 0;
};

class IStat {
public:
    virtual ~IStat() = default;
    virtual korv::Task<void> SendStatistic(SendToTallyraRequest request, CancellationToken cancellationToken) = 0;
    virtual korv::Task<void> SendStatistic(SendToAppsflyerRequest request, CancellationToken cancellationToken) = 0;
    virtual korv::Task<void> SendStatistic(SendToProjectRequest request, CancellationToken cancellationToken) = 0;
};

class ITax {
public:
    virtual ~ITax() = default;
    virtual RecordTask<GetTaxResponse> GetTax(GetTaxRequest request, CancellationToken cancellationToken) = 0;
};

// The transaction operations. Each has a default body: the single-record operations complete at
// once with a new, empty answer record, the list operations with an empty array.
class ITransaction {
public:
    virtual ~ITransaction() = default;
    virtual RecordTask<CreateTransactionResponse> CreateTransaction(CreateTransactionRequest request,
                                                                    CancellationToken cancellationToken);
    virtual RecordTask<UpdateTransactionResponse> UpdateTransaction(UpdateTransactionRequest request,
                                                                    CancellationToken cancellationToken);
    virtual RecordTask<GetTransactionResponse> GetTransaction(GetTransactionRequest request,
                                                              CancellationToken cancellationToken);
    virtual ArrayTask<GetPlayerTransactionsResponse> GetPlayerTransactions(GetPlayerTransactionsRequest request,
                                                                           CancellationToken cancellationToken);
    virtual ArrayTask<GetTransactionsResponse> GetTransactions(GetTransactionsRequest request,
                                                               CancellationToken cancellationToken);
    virtual ArrayTask<GetTransactionsResponse> GetTransactionsByExtensionPackageId(
        GetTransactionsByExtensionPackageIdRequest request, CancellationToken cancellationToken);
    virtual ArrayTask<GetTransactionsByOrderIdResponse> GetTransactionsByOrderId(
        GetTransactionsByOrderIdRequest request, CancellationToken cancellationToken);
    virtual ArrayTask<GetProductTransactionsResponse> GetProductTransactions(GetProductTransactionsRequest request,
                                                                             CancellationToken cancellationToken);
    [[deprecated("Use overload instead")]] virtual ArrayTask<GetTransactionsResponse> SearchTransactions(
        SearchTransactionsRequest request, GetTransactionsRequest paging, CancellationToken cancellationToken);
    virtual ArrayTask<GetTransactionsResponse> SearchTransactions(SearchTransactionsRequest request,
                                                                  CancellationToken cancellationToken);
};

class ISubscription {
public:
    virtual ~ISubscription() = default;
    [[deprecated]] virtual ArrayTask<GetSubscriptionResponse> GetSubscriptions(GetSubscriptionsRequest request,
                                                                               CancellationToken cancellationToken) = 0;
    virtual RecordTask<GetSubscriptionResponse> GetSubscription(GetSubscriptionRequest request,
                                                                CancellationToken cancellationToken) = 0;
};

// The whole operation set.
class IBillingService : public ICurrency, public IPayment, public IStat, public ITax, public ITransaction,
                        public ISubscription {};

// Does nothing and keeps no state. Its tasks are complete on return: null records for the payment,
// tax, rate, subscription and single-transaction operations; absent arrays for the subscription,
// player, product, window and two-argument search listings; the transaction defaults (empty arrays)
// for the listings by variant and by store order and the one-argument search. Local play's billing
// derives from it.
class StubBillingService : public IBillingService {
public:
    StubBillingService() = default;

    RecordTask<GetExchangeRateResponse> GetExchangeRate(GetExchangeRateRequest, CancellationToken) override;
    RecordTask<CreatePaymentResponse> CreatePayment(CreatePaymentRequest, CancellationToken) override;
    RecordTask<CompletePaymentResponse> CompletePayment(CompletePaymentRequest, CancellationToken) override;
    RecordTask<PaymentNotificationResponse> Notification(PaymentNotificationRequest, CancellationToken) override;
    korv::Task<void> SendStatistic(SendToTallyraRequest, CancellationToken) override;
    korv::Task<void> SendStatistic(SendToAppsflyerRequest, CancellationToken) override;
    korv::Task<void> SendStatistic(SendToProjectRequest, CancellationToken) override;
    RecordTask<GetTaxResponse> GetTax(GetTaxRequest, CancellationToken) override;
    RecordTask<CreateTransactionResponse> CreateTransaction(CreateTransactionRequest, CancellationToken) override;
    RecordTask<UpdateTransactionResponse> UpdateTransaction(UpdateTransactionRequest, CancellationToken) override;
    RecordTask<GetTransactionResponse> GetTransaction(GetTransactionRequest, CancellationToken) override;
    ArrayTask<GetPlayerTransactionsResponse> GetPlayerTransactions(GetPlayerTransactionsRequest,
                                                                   CancellationToken) override;
    ArrayTask<GetTransactionsResponse> GetTransactions(GetTransactionsRequest, CancellationToken) override;
    ArrayTask<GetProductTransactionsResponse> GetProductTransactions(GetProductTransactionsRequest,
                                                                     CancellationToken) override;
    ArrayTask<GetTransactionsResponse> SearchTransactions(SearchTransactionsRequest, GetTransactionsRequest,
                                                          CancellationToken) override;
    using ITransaction::SearchTransactions;
    ArrayTask<GetSubscriptionResponse> GetSubscriptions(GetSubscriptionsRequest, CancellationToken) override;
    RecordTask<GetSubscriptionResponse> GetSubscription(GetSubscriptionRequest, CancellationToken) override;
};

}  // namespace quarnel::billing
