/*
 * Keeps one replaceable function for opening offer screens, and ShowOfferScreen calls whatever it
 * holds at that moment.
 */
#include "client/features/commerce/offers/offer_screen_factory.h"

namespace tamrows::client {

namespace {

korv::Task<void> OfferScreenNoneOpens(const std::shared_ptr<configs::OfferBase>&) { return korv::Task<void>::Completed(); }

}  // namespace

OfferScreenFactory::Show& OfferScreenFactory::show() {
    static Show slot = OfferScreenNoneOpens;
    return slot;
}

void OfferScreenFactory::Reset() { show() = OfferScreenNoneOpens; }

korv::Task<void> OfferScreenFactory::ShowOfferScreen(const std::shared_ptr<configs::OfferBase>& offer) {
    const Show& slot = show();
    // An empty function put in the slot completes at once instead of throwing
    // std::bad_function_call.
    return slot ? slot(offer) : korv::Task<void>::Completed();
}

}  // namespace tamrows::client
