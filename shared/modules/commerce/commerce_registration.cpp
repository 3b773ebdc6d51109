#include "shared/modules/commerce/commerce_registration.h"

#include "shared/configs/catalog/world/clearables.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/modules/commerce/gacha.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/commerce/payments.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/profile/login_steps.h"
#include "shared/profile/status_requests.h"

namespace tamrows::modules {

namespace {

using detail::RegisterRequest;

// Login: the client learns the subscription state the session started with, then the payment
// group is brought up to date.
korv::Task<void> PaymentSessionChecksStep(Status&, const Status::AuthRequest&, AuthResponseData& response) {
    response.prevSubState = static_cast<quarnel::billing::SubscriptionStatus>(Payments::InstanceReadonly().subscriptionState);
    return Payments::Instance().PerformOnSessionStartChecks();
}

void RegisterPayments(korv::TypeRegistrar& registrar) {
    registrar.Type<Payments>("Payments", "tamrows::modules::Payments");
    korv::Serialization::RegisterType<Payments>();
    korv::Serialization::RegisterType<configs::PaymentPreProcessInfo>();
    registrar.Type<Payments::PaymentResponse>("PaymentResponse", "tamrows::modules::Payments::PaymentResponse").NestedIn<Payments>();
    korv::Serialization::RegisterType<Payments::PaymentResponse>();
    RegisterRequest<Payments, Payments::PreProcessPayment>(registrar, "PreProcessPayment",
                                                           "tamrows::modules::Payments::PreProcessPayment");
    RegisterRequest<Payments, Payments::ProcessPayment>(registrar, "ProcessPayment", "tamrows::modules::Payments::ProcessPayment");
    RegisterRequest<Payments, Payments::WebTokenPayment>(registrar, "WebTokenPayment", "tamrows::modules::Payments::WebTokenPayment");
    RegisterRequest<Payments, Payments::XSollaPayment>(registrar, "XSollaPayment", "tamrows::modules::Payments::XSollaPayment");
    LoginSteps::Set(LoginStep::PaymentSessionChecks, PaymentSessionChecksStep);
}

void RegisterOffers(korv::TypeRegistrar& registrar) {
    registrar.Type<Offers>("Offers", "tamrows::modules::Offers");
    korv::Serialization::RegisterType<Offers>();
    korv::Serialization::RegisterType<configs::OfferInfo>();
    korv::Serialization::RegisterType<configs::OfferStartParameters>();
    RegisterRequest<Offers, Offers::UpdateDay>(registrar, "UpdateDay", "tamrows::modules::Offers::UpdateDay");
    RegisterRequest<Offers, Offers::StartOffer>(registrar, "StartOffer", "tamrows::modules::Offers::StartOffer");
    RegisterRequest<Offers, Offers::ActivateOffer>(registrar, "ActivateOffer", "tamrows::modules::Offers::ActivateOffer");
    RegisterRequest<Offers, Offers::EndOffer>(registrar, "EndOffer", "tamrows::modules::Offers::EndOffer");
    RegisterRequest<Offers, Offers::CancelOffer>(registrar, "CancelOffer", "tamrows::modules::Offers::CancelOffer");
    RegisterRequest<Offers, Offers::InteractWithOffer>(registrar, "InteractWithOffer", "tamrows::modules::Offers::InteractWithOffer");
    RegisterRequest<Offers, Offers::SendOfferClientAnalytics>(registrar, "SendOfferClientAnalytics",
                                                              "tamrows::modules::Offers::SendOfferClientAnalytics");
    registrar.Type<AdminOffersResponseData>("AdminOffersResponseData", "tamrows::modules::AdminOffersResponseData");
    korv::Serialization::RegisterType<AdminOffersResponseData>();
    RegisterRequest<Offers, Offers::UpdateAdminOffers>(registrar, "UpdateAdminOffers", "tamrows::modules::Offers::UpdateAdminOffers");
    // The module events the offer kinds observe.
    Offers::RegisterEventType<configs::PaymentEvent>();
    Offers::RegisterEventType<configs::OfferCompletionEvent>();
    Offers::RegisterEventType<Inventory::ItemStackSpending>();
    Offers::RegisterEventType<Inventory::ItemStackAwarding>();
    Offers::RegisterEventType<SceneObstacleStageClearEvent>();
}

void RegisterGacha(korv::TypeRegistrar& registrar) {
    registrar.Type<Gacha>("Gacha", "tamrows::modules::Gacha");
    korv::Serialization::RegisterType<Gacha>();
    RegisterRequest<Gacha, Gacha::TakeReward>(registrar, "TakeReward", "tamrows::modules::Gacha::TakeReward");
    RegisterRequest<Gacha, Gacha::Finish>(registrar, "Finish", "tamrows::modules::Gacha::Finish");
    RegisterRequest<Gacha, Gacha::MarkShown>(registrar, "MarkShown", "tamrows::modules::Gacha::MarkShown");
}

void RegisterAdvertisement(korv::TypeRegistrar& registrar) {
    registrar.Type<Advertisement>("Advertisement", "tamrows::modules::Advertisement");
    korv::Serialization::RegisterType<Advertisement>();
    korv::Serialization::RegisterType<AdvertisementProgress>();
    RegisterRequest<Advertisement, Advertisement::Update>(registrar, "Update", "tamrows::modules::Advertisement::Update");
    RegisterRequest<Advertisement, Advertisement::UpdateNewDay>(registrar, "UpdateNewDay",
                                                                "tamrows::modules::Advertisement::UpdateNewDay");
    RegisterRequest<Advertisement, Advertisement::SendWatchingEvent>(registrar, "SendWatchingEvent",
                                                                     "tamrows::modules::Advertisement::SendWatchingEvent");
    RegisterRequest<Advertisement, Advertisement::TakeReward>(registrar, "TakeReward", "tamrows::modules::Advertisement::TakeReward");
    RegisterRequest<Advertisement, Advertisement::TakeExtraReward>(registrar, "TakeExtraReward",
                                                                   "tamrows::modules::Advertisement::TakeExtraReward");
    RegisterRequest<Advertisement, Advertisement::ChangeHomeActiveChest>(
        registrar, "ChangeHomeActiveChest", "tamrows::modules::Advertisement::ChangeHomeActiveChest");
    RegisterRequest<Advertisement, Advertisement::ShowFlashNoAdsOffer>(registrar, "ShowFlashNoAdsOffer",
                                                                       "tamrows::modules::Advertisement::ShowFlashNoAdsOffer");
}

}  // namespace

void RegisterCommerceTypes(korv::TypeRegistrar& registrar) {
    RegisterPayments(registrar);
    RegisterOffers(registrar);
    RegisterGacha(registrar);
    RegisterAdvertisement(registrar);
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::AdminOffersResponseData)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Advertisement)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Advertisement::ChangeHomeActiveChest)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Advertisement::SendWatchingEvent)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Advertisement::ShowFlashNoAdsOffer)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Advertisement::TakeExtraReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Advertisement::TakeReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Advertisement::Update)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Advertisement::UpdateNewDay)
KORV_SERIALIZER_INSTANCE(tamrows::modules::AdvertisementProgress)
KORV_SERIALIZER_INSTANCE(tamrows::modules::AdvertisementsCollection)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Gacha)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Gacha::Finish)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Gacha::MarkShown)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Gacha::TakeReward)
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
KORV_SERIALIZER_INSTANCE(tamrows::modules::Payments)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Payments::PaymentResponse)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Payments::PreProcessPayment)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Payments::ProcessPayment)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Payments::WebTokenPayment)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Payments::XSollaPayment)
KORV_SERIALIZER_INSTANCE(tamrows::modules::XsollaPaymentMetaInfo)
