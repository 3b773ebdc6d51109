#include "client/network/stubs/local_billing_service.h"

#include <memory>

namespace quarnel::zeph {

std::string LocalBillingService::TransactionIdOf(const billing::CreatePaymentRequest& request) {
    return "local-" + request.PlayerId.value_or("") + "-" + request.Receipt.value_or("");
}

billing::RecordTask<billing::CreatePaymentResponse> LocalBillingService::CreatePayment(billing::CreatePaymentRequest request,
                                                                                       CancellationToken) {
    auto answer = std::make_shared<billing::CreatePaymentResponse>();
    answer->Status = billing::PaymentStatus::Validated;
    answer->TransactionId = TransactionIdOf(request);
    answer->PlayerId = request.PlayerId;
    answer->PackageId = request.PackageId;
    answer->Platform = request.Platform;
    answer->Cost = request.Cost;
    answer->CostUsd = request.Cost;
    answer->Currency = request.Currency.value_or("USD");
    return billing::RecordTask<billing::CreatePaymentResponse>::FromResult(std::move(answer));
}

billing::RecordTask<billing::CompletePaymentResponse> LocalBillingService::CompletePayment(
    billing::CompletePaymentRequest request, CancellationToken) {
    auto answer = std::make_shared<billing::CompletePaymentResponse>();
    answer->Status = billing::PaymentStatus::Completed;
    answer->TransactionId = request.TransactionId;
    answer->Platform = request.Platform;
    return billing::RecordTask<billing::CompletePaymentResponse>::FromResult(std::move(answer));
}

}  // namespace quarnel::zeph
