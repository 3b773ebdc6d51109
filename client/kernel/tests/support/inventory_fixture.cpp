#include "client/kernel/tests/support/inventory_fixture.h"

#include "shared/framework/extended/module.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client::testing {

void InventoryTest::SetUp() {
    KernelTest::SetUp();
    korv::ModuleBase::Register<Inventory>();
    korv::Serialization::RegisterType<Inventory>();
    UseClientProfile(1000);
    auto data = std::make_shared<korv::ProfileData>();
    data->Id = "player-1";
    data->Hash = "h0";
    Inventory empty;
    empty.level = 1;
    data->Set("Inventory", korv::Serialization::Serialize(empty));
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
