#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/profile/cheat.h"
#include "shared/economy/inventory.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows {

// Test accounts: awards `awards`, then spends `spend`, both as cheat transactions without an item;
// the response lists what was awarded.
class Cheat::Award : public korv::Module<Cheat>::Request<Inventory::RewardsResponse> {
public:
    std::vector<configs::ItemStack> awards;
    std::vector<configs::ItemStack> spend;
    void Process(Cheat& cheat, Inventory::RewardsResponse& response) override;
    BOOST_DESCRIBE_CLASS(Award, (korv::Module<Cheat>::Request<Inventory::RewardsResponse>), (awards, spend), (), ())
};

// Declares the cheats of this library, only when the build allows cheats (as RegisterCheatTypes).
void RegisterCheatEconomyTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::Cheat::Award> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
