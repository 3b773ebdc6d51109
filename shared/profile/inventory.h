#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "shared/framework/extended/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows {

// What the player owns. Minimal for now: only the level and the counts the statistics events
// read; awards, spends, currencies, energies, items and the inventory requests come with the
// inventory work, which replaces these stand-in counts.
class Inventory : public korv::Module<Inventory> {
public:
    // The player's level; 1 on a new profile.
    std::int32_t level = 1;

    // The count of premium currency (Cash), soft currency (Money) and Normal energy.
    std::int32_t cash() const noexcept { return cashCount; }
    std::int32_t money() const noexcept { return moneyCount; }
    std::int32_t NormalEnergyCount() const noexcept { return normalEnergyCount; }

    std::int32_t cashCount = 0;
    std::int32_t moneyCount = 0;
    std::int32_t normalEnergyCount = 0;

    BOOST_DESCRIBE_CLASS(Inventory, (), (level, cashCount, moneyCount, normalEnergyCount), (), ())
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::Inventory> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
