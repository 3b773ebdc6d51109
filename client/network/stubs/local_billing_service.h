#pragma once

#include <string>

#include "shared/contracts/billing_service.h"

namespace quarnel::zeph {

// The billing service of local play: it accepts every store payment and reports every completion
// as done, keeping no state; the rest answers as the do-nothing stub. Its answers depend on the
// request alone, so a scripted run repeats. Local play and tests only; no server build links it.
// Any thread.
class LocalBillingService final : public billing::StubBillingService {
public:
    // The billing transaction id of a store payment: "local-" + the player id + "-" + the store
    // receipt.
    static std::string TransactionIdOf(const billing::CreatePaymentRequest& request);

    // Validated (status 1) under TransactionIdOf, for the player and the package asked, with the
    // request's cost (the price point's price the client sends) as the cost and as the cost in US
    // dollars, in the request's currency ("USD" when it names none).
    billing::RecordTask<billing::CreatePaymentResponse> CreatePayment(billing::CreatePaymentRequest request,
                                                                      CancellationToken cancellationToken) override;
    // Completed (done) under the request's transaction id.
    billing::RecordTask<billing::CompletePaymentResponse> CompletePayment(billing::CompletePaymentRequest request,
                                                                          CancellationToken cancellationToken) override;
};

}  // namespace quarnel::zeph
