/*
 * Sets up a current client profile whose Inventory module is empty but for its level, and offers
 * setters that change the loaded module and then notify its listeners.
 */
#include "client/kernel/tests/support/inventory_fixture.h"

#include "shared/runtime/module.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client::testing {

void InventoryTest::SetUp() {
    KernelTest::SetUp();
    korv::ModuleBase::Register<Inventory>();
    korv::Serialization::RegisterType<Inventory>();
    // The profile pointer is null until this call and LoadProfile dereferences it, so the order
    // matters. Game time starts at second 1000.
    UseClientProfile(1000);
    LoadProfile(1);
}

void InventoryTest::LoadProfile(std::int32_t level, const std::function<void(korv::ProfileData&)>& addModules) {
    auto data = std::make_shared<korv::ProfileData>();
    data->Id = "player-1";
    data->Hash = "h0";
    Inventory empty;
    empty.level = level;
    data->Set("Inventory", korv::Serialization::Serialize(empty));
    if (addModules) addModules(*data);
    profile->LoadFromServer(data);
}

void InventoryTest::TearDown() {
    Inventory::ClearEvents();
    KernelTest::TearDown();
}

void InventoryTest::SetMoney(std::int32_t count) {
    inventory().CurrencyOf(configs::CurrencyType::Money).count = count;
    Changed();
}

void InventoryTest::SetLevel(std::int32_t level) {
    inventory().level = level;
    Changed();
}

}  // namespace tamrows::client::testing
