/*
 * Supplies the fallback answers of the billing operations, at two levels. The bodies in
 * ITransaction answer with something present but blank, while the overrides in StubBillingService
 * answer with nothing at all: a null record or an absent array. Four small helpers build these
 * results, and the choice of helper is the only difference between most methods. Every body
 * ignores its request and its token, so even a token already cancelled gets a normally completed
 * task. No state is shared, and the operations can be called in any order.
 */
#include "shared/contracts/billing_service.h"

namespace quarnel::billing {
namespace {

// The record is allocated anew on each call, so a caller may change its answer without affecting
// another caller's.
template <class T>
RecordTask<T> NewRecord() {
    return RecordTask<T>::FromResult(std::make_shared<T>());
}
// The task itself succeeds and holds a null pointer, so callers must test the result before
// reading a field.
template <class T>
RecordTask<T> NoRecord() {
    return RecordTask<T>::FromResult(std::shared_ptr<T>());
}
// The plain vector converts to an optional that holds a value: has_value() is true and size() is
// 0.
template <class T>
ArrayTask<T> EmptyArray() {
    return ArrayTask<T>::FromResult(std::vector<T>());
}
// A default-made optional holds no vector, so has_value() is false here, unlike the result of
// EmptyArray, and dereferencing it is undefined behaviour.
template <class T>
ArrayTask<T> NoArray() {
    return ArrayTask<T>::FromResult(std::optional<std::vector<T>>());
}

}  // namespace

// A class that does not override this still returns a non-null record, with TransactionId and
// Status absent and IsUpdated false. A non-null answer alone therefore does not show that anything
// was stored.
RecordTask<CreateTransactionResponse> ITransaction::CreateTransaction(CreateTransactionRequest, CancellationToken) {
    return NewRecord<CreateTransactionResponse>();
}
RecordTask<UpdateTransactionResponse> ITransaction::UpdateTransaction(UpdateTransactionRequest, CancellationToken) {
    return NewRecord<UpdateTransactionResponse>();
}
// An unknown id also yields a non-null record here; only its absent fields show that no
// transaction was read.
RecordTask<GetTransactionResponse> ITransaction::GetTransaction(GetTransactionRequest, CancellationToken) {
    return NewRecord<GetTransactionResponse>();
}
ArrayTask<GetPlayerTransactionsResponse> ITransaction::GetPlayerTransactions(GetPlayerTransactionsRequest,
                                                                             CancellationToken) {
    return EmptyArray<GetPlayerTransactionsResponse>();
}
ArrayTask<GetTransactionsResponse> ITransaction::GetTransactions(GetTransactionsRequest, CancellationToken) {
    return EmptyArray<GetTransactionsResponse>();
}
// StubBillingService keeps this body, so its callers get a present, empty array here but an absent
// one from GetTransactions. Code that handles the stub has to accept both forms.
ArrayTask<GetTransactionsResponse> ITransaction::GetTransactionsByExtensionPackageId(
    GetTransactionsByExtensionPackageIdRequest, CancellationToken) {
    return EmptyArray<GetTransactionsResponse>();
}
ArrayTask<GetTransactionsByOrderIdResponse> ITransaction::GetTransactionsByOrderId(GetTransactionsByOrderIdRequest,
                                                                                   CancellationToken) {
    return EmptyArray<GetTransactionsByOrderIdResponse>();
}
ArrayTask<GetProductTransactionsResponse> ITransaction::GetProductTransactions(GetProductTransactionsRequest,
                                                                               CancellationToken) {
    return EmptyArray<GetProductTransactionsResponse>();
}
// Neither search overload calls the other. A class that overrides just one leaves the other
// returning an empty array, whatever is stored.
ArrayTask<GetTransactionsResponse> ITransaction::SearchTransactions(SearchTransactionsRequest, GetTransactionsRequest,
                                                                    CancellationToken) {
    return EmptyArray<GetTransactionsResponse>();
}
ArrayTask<GetTransactionsResponse> ITransaction::SearchTransactions(SearchTransactionsRequest, CancellationToken) {
    return EmptyArray<GetTransactionsResponse>();
}

RecordTask<GetExchangeRateResponse> StubBillingService::GetExchangeRate(GetExchangeRateRequest, CancellationToken) {
    return NoRecord<GetExchangeRateResponse>();
}
RecordTask<CreatePaymentResponse> StubBillingService::CreatePayment(CreatePaymentRequest, CancellationToken) {
    return NoRecord<CreatePaymentResponse>();
}
RecordTask<CompletePaymentResponse> StubBillingService::CompletePayment(CompletePaymentRequest, CancellationToken) {
    return NoRecord<CompletePaymentResponse>();
}
RecordTask<PaymentNotificationResponse> StubBillingService::Notification(PaymentNotificationRequest,
                                                                         CancellationToken) {
    return NoRecord<PaymentNotificationResponse>();
}
// The request type alone selects among the three overloads. The task carries no value, so its
// completion tells the caller nothing about delivery.
korv::Task<void> StubBillingService::SendStatistic(SendToTallyraRequest, CancellationToken) {
    return korv::Task<void>::Completed();
}
korv::Task<void> StubBillingService::SendStatistic(SendToAppsflyerRequest, CancellationToken) {
    return korv::Task<void>::Completed();
}
korv::Task<void> StubBillingService::SendStatistic(SendToProjectRequest, CancellationToken) {
    return korv::Task<void>::Completed();
}
RecordTask<GetTaxResponse> StubBillingService::GetTax(GetTaxRequest, CancellationToken) {
    return NoRecord<GetTaxResponse>();
}
// Replaces the inherited blank record with null, so a caller that reads the answer unchecked works
// against the ITransaction default but not here.
RecordTask<CreateTransactionResponse> StubBillingService::CreateTransaction(CreateTransactionRequest,
                                                                            CancellationToken) {
    return NoRecord<CreateTransactionResponse>();
}
RecordTask<UpdateTransactionResponse> StubBillingService::UpdateTransaction(UpdateTransactionRequest,
                                                                            CancellationToken) {
    return NoRecord<UpdateTransactionResponse>();
}
RecordTask<GetTransactionResponse> StubBillingService::GetTransaction(GetTransactionRequest, CancellationToken) {
    return NoRecord<GetTransactionResponse>();
}
ArrayTask<GetPlayerTransactionsResponse> StubBillingService::GetPlayerTransactions(GetPlayerTransactionsRequest,
                                                                                   CancellationToken) {
    return NoArray<GetPlayerTransactionsResponse>();
}
ArrayTask<GetTransactionsResponse> StubBillingService::GetTransactions(GetTransactionsRequest, CancellationToken) {
    return NoArray<GetTransactionsResponse>();
}
ArrayTask<GetProductTransactionsResponse> StubBillingService::GetProductTransactions(GetProductTransactionsRequest,
                                                                                     CancellationToken) {
    return NoArray<GetProductTransactionsResponse>();
}
// Overrides the three-parameter form only; the two-parameter search still runs the ITransaction
// body and gives an empty array.
ArrayTask<GetTransactionsResponse> StubBillingService::SearchTransactions(SearchTransactionsRequest,
                                                                          GetTransactionsRequest, CancellationToken) {
    return NoArray<GetTransactionsResponse>();
}
ArrayTask<GetSubscriptionResponse> StubBillingService::GetSubscriptions(GetSubscriptionsRequest, CancellationToken) {
    return NoArray<GetSubscriptionResponse>();
}
RecordTask<GetSubscriptionResponse> StubBillingService::GetSubscription(GetSubscriptionRequest, CancellationToken) {
    return NoRecord<GetSubscriptionResponse>();
}

}  // namespace quarnel::billing
