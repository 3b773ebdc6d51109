/*
 * Makes the offers module known to the type registrar and the serializer, and connects server
 * events to the offers that observe them. RegisterOffers enters the module and its data types,
 * then its requests, each under a short and a fully qualified name. Its last calls fill the table
 * that Offers::Event looks in to deliver an event. The macros after the namespace create the
 * serializer instances, so a new request here needs both a RegisterRequest call and an instance.
 */
#include "shared/modules/commerce/detail/commerce_registration_parts.h"

#include "shared/configs/catalog/world/clearables.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/commerce/payments.h"
#include "shared/modules/home/detail/request_registration.h"

namespace tamrows::modules {

void detail::RegisterOffers(korv::TypeRegistrar& registrar) {
    registrar.Type<Offers>("Offers", "tamrows::modules::Offers");
    korv::Serialization::RegisterType<Offers>();
    // OfferInfo is the record kept per offer in the module's collection, and OfferStartParameters
    // is the payload of the StartOffer request.
    korv::Serialization::RegisterType<configs::OfferInfo>();
    korv::Serialization::RegisterType<configs::OfferStartParameters>();
    RegisterRequest<Offers, Offers::UpdateDay>(registrar, "UpdateDay", "tamrows::modules::Offers::UpdateDay");
    RegisterRequest<Offers, Offers::StartOffer>(registrar, "StartOffer",
                                                "tamrows::modules::Offers::StartOffer");
    RegisterRequest<Offers, Offers::ActivateOffer>(registrar, "ActivateOffer",
                                                   "tamrows::modules::Offers::ActivateOffer");
    RegisterRequest<Offers, Offers::EndOffer>(registrar, "EndOffer", "tamrows::modules::Offers::EndOffer");
    RegisterRequest<Offers, Offers::CancelOffer>(registrar, "CancelOffer",
                                                 "tamrows::modules::Offers::CancelOffer");
    RegisterRequest<Offers, Offers::InteractWithOffer>(registrar, "InteractWithOffer",
                                                       "tamrows::modules::Offers::InteractWithOffer");
    RegisterRequest<Offers, Offers::SendOfferClientAnalytics>(
        registrar, "SendOfferClientAnalytics", "tamrows::modules::Offers::SendOfferClientAnalytics");
    // The response type of UpdateAdminOffers is entered by itself, since it is a class beside
    // Offers and not one of its nested requests.
    registrar.Type<AdminOffersResponseData>("AdminOffersResponseData",
                                            "tamrows::modules::AdminOffersResponseData");
    korv::Serialization::RegisterType<AdminOffersResponseData>();
    RegisterRequest<Offers, Offers::UpdateAdminOffers>(registrar, "UpdateAdminOffers",
                                                       "tamrows::modules::Offers::UpdateAdminOffers");
    // The module events the offer kinds observe.
    Offers::RegisterEventType<configs::PaymentEvent>();
    // Delivery looks an event up by its own type, so a type without an entry reaches no offer,
    // even if an offer implements the observer for it.
    Offers::RegisterEventType<configs::OfferCompletionEvent>();
    Offers::RegisterEventType<Inventory::ItemStackSpending>();
    Offers::RegisterEventType<Inventory::ItemStackAwarding>();
    Offers::RegisterEventType<SceneObstacleStageClearEvent>();
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::AdminOffersResponseData)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Offers)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Offers::ActivateOffer)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Offers::CancelOffer)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Offers::EndOffer)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Offers::InteractWithOffer)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Offers::SendOfferClientAnalytics)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Offers::StartOffer)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Offers::UpdateAdminOffers)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Offers::UpdateDay)
KORV_SERIALIZER_INSTANCE(tamrows::modules::OffersCollection)
