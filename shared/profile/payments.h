#pragma once

#include <boost/describe/class.hpp>

#include "shared/framework/extended/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows {

// The player's payments. Minimal for now: only the lifetime value that statistics events read;
// purchases, subscriptions and the payment requests come with the payments feature module.
class Payments : public korv::Module<Payments> {
public:
    // The player's lifetime payment value.
    double ltv = 0;

    BOOST_DESCRIBE_CLASS(Payments, (), (ltv), (), ())
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::Payments> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
