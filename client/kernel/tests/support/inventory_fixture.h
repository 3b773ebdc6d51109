#pragma once

#include <cstdint>
#include <functional>

#include "client/kernel/tests/support/kernel_fixture.h"
#include "shared/economy/inventory.h"

namespace tamrows::client::testing {

// The kernel fixture with a loaded client profile holding an empty Inventory module; the test sets
// counts on inventory() and calls Changed to tell the module's listeners.
class InventoryTest : public KernelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    Inventory& inventory() { return Inventory::InstanceReadonly(); }
    // Sets the soft currency and notifies the Inventory module's listeners.
    void SetMoney(std::int32_t count);
    // Sets the level and notifies the Inventory module's listeners.
    void SetLevel(std::int32_t level);
    void Changed() { inventory().NotifyChanges(); }
    // Loads the profile anew with an empty Inventory at the level, and the modules addModules adds.
    void LoadProfile(std::int32_t level, const std::function<void(korv::ProfileData&)>& addModules = {});
};

}  // namespace tamrows::client::testing
