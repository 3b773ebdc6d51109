#pragma once

#include <typeindex>

#include <boost/describe/class.hpp>

#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/player_payment_facts.h"

namespace tamrows {

// A stand-in "Payments" module for the tests of the libraries below the feature modules (profile,
// economy, configuration model), which cannot link the real module (tamrows::modules::Payments).
// It keeps only the lifetime value the statistics read and the subscription flag the energy rules
// read; nothing registers it outside those tests.
class Payments : public korv::Module<Payments>, public IPlayerPaymentFacts {
public:
    // The player's lifetime payment value.
    double ltv = 0;
    // Whether the test's player has an active subscription (not stored).
    bool subscriptionActive = false;

    double GetLtv() const override { return ltv; }
    bool IsSubscriptionActive() const override { return subscriptionActive; }

    // Whether a test profile asked for the module class `type` should answer with its payments
    // stand-in: the stand-in's own class, or the class registered under the name "Payments" (the
    // real module, when the test registered the whole shared logic).
    static bool StandsFor(std::type_index type) {
        if (type == std::type_index(typeid(Payments))) return true;
        const korv::ModuleTypeInfo* registered = korv::ModuleBase::GetModuleType("Payments");
        return registered != nullptr && registered->type == type;
    }

    BOOST_DESCRIBE_CLASS(Payments, (), (ltv), (), ())
};

}  // namespace tamrows

KORV_PUBLIC_SET_SERIALIZATION(tamrows::Payments)
