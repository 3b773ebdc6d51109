#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/abtests/ab_test.h"
#include "shared/framework/configloader/config_type.h"

namespace tamrows::configs {

// A drop table whose contents an A/B test chooses: `testDrop` for the players the test puts in a
// group of 1 or more, `controlDrop` for the others.
class DropTableAbTest : public DropTable {
public:
    std::shared_ptr<ABTest> selectorABTest;
    std::vector<ItemStack> controlDrop;
    std::vector<ItemStack> testDrop;

    // testDrop when the test is set and active for the player with a group above 0, else
    // controlDrop. No draws.
    std::vector<ItemStack> Drop(std::int32_t amount) const override;
    // Drop(1): the player's own variant.
    std::vector<ItemStack> GetPossibleDrop() const override { return Drop(1); }

    BOOST_DESCRIBE_CLASS(DropTableAbTest, (DropTable), (selectorABTest, controlDrop, testDrop), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DropTableAbTest)
