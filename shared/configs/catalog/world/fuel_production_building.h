#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows::configs {

// The player's record of one fuel production (a home fireplace, or the fuel production of a
// scene): when each slot is free again, the slot that receives the next result and the fuel
// points collected toward it. The fuel-recipes module and the scene progress hold it; the
// production rules change it.
class FuelProductionBuilding {
public:
    // One entry per slot: when the slot is free again (the null time: free).
    std::vector<korv::Timestamp> cooldown;
    // The slot that receives the next result.
    std::int32_t slot = 0;
    // Fuel points collected toward the next result.
    std::int32_t fuel = 0;

    BOOST_DESCRIBE_CLASS(FuelProductionBuilding, (), (cooldown, slot, fuel), (), ())
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::FuelProductionBuilding> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
