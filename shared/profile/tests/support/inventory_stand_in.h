#pragma once

// A small "Inventory" module for the profile library's own tests: the real inventory lives above
// the config catalog, so these tests read the player facts from this stand-in instead.

#include <cstdint>

#include <boost/describe/class.hpp>

#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/inventory_facts.h"

namespace tamrows::testing {

// Holds the facts the statistics read as plain fields; registered under the module name
// "Inventory".
class Inventory : public korv::Module<Inventory>, public IInventoryFacts {
public:
    std::int32_t level = 1;
    std::int32_t cashCount = 0;
    std::int32_t moneyCount = 0;
    std::int32_t normalEnergyCount = 0;

    std::int32_t Level() const override { return level; }
    std::int32_t cash() const override { return cashCount; }
    std::int32_t money() const override { return moneyCount; }
    std::int32_t NormalEnergyCount() const override { return normalEnergyCount; }
    std::int32_t ItemCount(korv::ItemId) const override { return 0; }

    BOOST_DESCRIBE_CLASS(Inventory, (), (level, cashCount, moneyCount, normalEnergyCount), (), ())
};

}  // namespace tamrows::testing

template <>
struct korv::SerializationTraits<tamrows::testing::Inventory> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
