/*
 * Registers the commerce types at start-up, so that the runtime and the serializer know them, and
 * hooks the payment checks into login. RegisterCommerceTypes is the entry point: it runs the
 * payments and gacha functions of this file and calls the offers and advertisement parts defined
 * elsewhere. Each family registers its module type first and then its requests under that module.
 * The serializer instances at the end are the single definitions behind the extern declarations in
 * the headers.
 */
#include "shared/modules/commerce/commerce_registration.h"

#include "shared/modules/commerce/detail/commerce_registration_parts.h"

#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/commerce/gacha.h"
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
    // Read before the checks start, since they may change the state and the client is to get the
    // earlier one. The cast goes by numeric value, so the two enums must keep matching numbers.
    response.prevSubState = static_cast<quarnel::billing::SubscriptionStatus>(Payments::InstanceReadonly().subscriptionState);
    // The function is no coroutine: the response field is filled during the call itself, and the
    // checks' task is handed to the caller to await.
    return Payments::Instance().PerformOnSessionStartChecks();
}

void RegisterPayments(korv::TypeRegistrar& registrar) {
    registrar.Type<Payments>("Payments", "tamrows::modules::Payments");
    korv::Serialization::RegisterType<Payments>();
    korv::Serialization::RegisterType<configs::PaymentPreProcessInfo>();
    // The response is nested in Payments, so the module type is registered ahead of it.
    registrar.Type<Payments::PaymentResponse>("PaymentResponse", "tamrows::modules::Payments::PaymentResponse").NestedIn<Payments>();
    korv::Serialization::RegisterType<Payments::PaymentResponse>();
    RegisterRequest<Payments, Payments::PreProcessPayment>(registrar, "PreProcessPayment",
                                                           "tamrows::modules::Payments::PreProcessPayment");
    RegisterRequest<Payments, Payments::ProcessPayment>(registrar, "ProcessPayment", "tamrows::modules::Payments::ProcessPayment");
    RegisterRequest<Payments, Payments::WebTokenPayment>(registrar, "WebTokenPayment", "tamrows::modules::Payments::WebTokenPayment");
    RegisterRequest<Payments, Payments::XSollaPayment>(registrar, "XSollaPayment", "tamrows::modules::Payments::XSollaPayment");
    // Installs the function under its step key; login reaches the payment checks through this
    // entry, not through a direct call.
    LoginSteps::Set(LoginStep::PaymentSessionChecks, PaymentSessionChecksStep);
}

void RegisterGacha(korv::TypeRegistrar& registrar) {
    registrar.Type<Gacha>("Gacha", "tamrows::modules::Gacha");
    korv::Serialization::RegisterType<Gacha>();
    // Advertisement registers a request with the same short name, TakeReward; the module type and
    // the full name keep the two apart.
    RegisterRequest<Gacha, Gacha::TakeReward>(registrar, "TakeReward", "tamrows::modules::Gacha::TakeReward");
    RegisterRequest<Gacha, Gacha::Finish>(registrar, "Finish", "tamrows::modules::Gacha::Finish");
    RegisterRequest<Gacha, Gacha::MarkShown>(registrar, "MarkShown", "tamrows::modules::Gacha::MarkShown");
}

}  // namespace

// A new commerce family needs its own call here, or its types stay unregistered.
void RegisterCommerceTypes(korv::TypeRegistrar& registrar) {
    RegisterPayments(registrar);
    detail::RegisterOffers(registrar);
    RegisterGacha(registrar);
    detail::RegisterAdvertisement(registrar);
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::Gacha)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Gacha::Finish)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Gacha::MarkShown)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Gacha::TakeReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Payments)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Payments::PaymentResponse)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Payments::PreProcessPayment)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Payments::ProcessPayment)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Payments::WebTokenPayment)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Payments::XSollaPayment)
KORV_SERIALIZER_INSTANCE(tamrows::modules::XsollaPaymentMetaInfo)
