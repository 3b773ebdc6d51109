#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows {

class TransactionInfo;

// The player's count of one currency with the average US-dollar value of one held unit, updated
// by every award so that statistics can report what spent currency has cost. Persisted inside the
// inventory; changed only through Award and Spend, inside a request.
class CurrencyAmount {
public:
    // The units held. Changed through Award and Spend (direct writes for loading, tests, cheats).
    std::int32_t count = 0;
    // The average value of one held unit in US dollars; 0 until a purchase brings value.
    float cost = 0;

    // Adds the amount. The cost becomes (value + cost * old count) / new count in single
    // precision, where value is the purchase's currency value for `type` times the extra's USD cost
    // when the transaction carries purchase data, else 0. With a new count of 0 (0 awarded to an
    // empty currency) the cost is left as it was, so no 0/0 is ever stored.
    void Award(std::int32_t amount, configs::CurrencyType type, const TransactionInfo& info);
    // Subtracts the amount; NotEnoughResourcesException without a message when fewer are held. The
    // cost is unchanged.
    void Spend(std::int32_t amount, const TransactionInfo& info);

    BOOST_DESCRIBE_CLASS(CurrencyAmount, (), (count, cost), (), ())
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::CurrencyAmount> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto properties = korv::Members("count", "cost");
};
