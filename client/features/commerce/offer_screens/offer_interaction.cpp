/*
 * Wraps one offer request in a coroutine that turns a thrown std::exception into a plain result,
 * so the awaiting screen can branch on a flag.
 */
#include "client/features/commerce/offer_screens/offer_interaction.h"

#include <exception>
#include <utility>

#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/offers.h"

namespace tamrows::client {

korv::Task<OfferInteraction> InteractWithOfferLogged(std::shared_ptr<configs::OfferBase> offer, std::int32_t p) {
    auto request = std::make_shared<modules::Offers::InteractWithOffer>();
    request->offer = std::move(offer);
    request->p = p;
    OfferInteraction result;
    try {
        result.response = co_await *request;
        // Reached just when the await did not throw; otherwise the defaults stand.
        result.ok = true;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
    co_return result;
}

}  // namespace tamrows::client
