/*
 * Answers every promo-code call with an already completed, successful task, keeping no state
 * between calls and ignoring the cancellation token.
 */
#include "shared/contracts/promo_codes.h"

namespace quarnel::promocodes {

korv::Task<SaveResults> PromoCodeServiceStub::AddPromoCodes(std::vector<CreatePromoCodeRequest> requests,
                                                            CancellationToken) {
    SaveResults results;
    results.reserve(requests.size());
    // The vector arrived by value, so each Code can be moved out of its request. An absent Code
    // stays absent and still counts as saved, and repeated codes each get a result of their own.
    for (auto& request : requests) {
        auto result = std::make_shared<SavePromoCodeResult>();
        result->PromoCode = std::move(request.Code);
        result->SaveSucceeded = true;
        results.push_back(std::move(result));
    }
    return korv::Task<SaveResults>::FromResult(std::move(results));
}

korv::Task<std::shared_ptr<UsePromoCodeResult>> PromoCodeServiceStub::UsePromoCode(std::optional<std::string>,
                                                                                   CancellationToken) {
    auto result = std::make_shared<UsePromoCodeResult>();
    result->UsageSucceeded = true;
    return korv::Task<std::shared_ptr<UsePromoCodeResult>>::FromResult(std::move(result));
}

korv::Task<void> PromoCodeServiceStub::DeletePromoCode(std::optional<std::string>, CancellationToken) {
    return korv::Task<void>::Completed();
}

}  // namespace quarnel::promocodes
