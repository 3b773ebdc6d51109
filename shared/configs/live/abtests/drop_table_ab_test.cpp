/*
 * Chooses between two fixed item lists by the player's group in the selector test, ignoring the
 * requested amount.
 */
#include "shared/configs/live/abtests/drop_table_ab_test.h"

#include "shared/profile/ab_tests.h"

namespace tamrows::configs {

std::vector<ItemStack> DropTableAbTest::Drop(std::int32_t) const {
    std::int32_t group = -1;
    // Group 0 gets controlDrop even while the test is active.
    if (selectorABTest && ABTests::IsAbTestActive(selectorABTest.get(), group) && group > 0) return testDrop;
    return controlDrop;
}

}  // namespace tamrows::configs
