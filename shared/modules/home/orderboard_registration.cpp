/*
 * Registers the order board module, its order record and its requests, and hooks the board's
 * validation into the login. The registration runs once per registrar call, while the installed
 * step runs later, during a login.
 */
#include "shared/modules/home/orderboard_registration.h"

#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/modules/home/orderboard.h"
#include "shared/profile/login_steps.h"

namespace tamrows::modules {

namespace {

// The work is synchronous, so the step returns a task that is already completed. It uses none of
// its arguments and reaches the board through Instance, which must therefore be available at this
// point of the login.
korv::Task<void> OrderboardValidationStep(Status&, const Status::AuthRequest&, AuthResponseData&) {
    Orderboard::Instance().Validate();
    return korv::Task<void>::Completed();
}

}  // namespace

void RegisterOrderboardTypes(korv::TypeRegistrar& registrar) {
    // Modules are read and written by run-time type when the profile loads and saves them.
    registrar.Type<Orderboard>("Orderboard", "tamrows::modules::Orderboard");
    korv::Serialization::RegisterType<Orderboard>();
    // The board's slots hold Order objects, so their type has to be known to the serialization as
    // well.
    korv::Serialization::RegisterType<Order>();
    detail::RegisterRequest<Orderboard, Orderboard::CollectOrder>(
        registrar, "CollectOrder", "tamrows::modules::Orderboard::CollectOrder");
    detail::RegisterRequest<Orderboard, Orderboard::ResetOrder>(registrar, "ResetOrder",
                                                                "tamrows::modules::Orderboard::ResetOrder");
    detail::RegisterRequest<Orderboard, Orderboard::SpeedupCooldown>(
        registrar, "SpeedupCooldown", "tamrows::modules::Orderboard::SpeedupCooldown");

    // Without this the login would not run Validate through this step, which resizes the board and
    // fills empty slots.
    LoginSteps::Set(LoginStep::OrderboardValidation, OrderboardValidationStep);
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::Orderboard)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Orderboard::CollectOrder)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Orderboard::ResetOrder)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Orderboard::SpeedupCooldown)
