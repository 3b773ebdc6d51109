#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/economy/binary_search.h"

namespace tamrows::configs {

// A drop table that yields an event item only while its event runs, in an amount looked up by the
// requested amount.
class GameEventDropTable : public DropTable {
public:
    // The event that must be running.
    std::shared_ptr<GameEventData> gameEvent;
    // The item dropped.
    std::shared_ptr<ItemData> item;
    // Amount table keyed by the requested amount, ascending by key.
    std::vector<Dependency<std::int32_t>> amounts;

    // One stack of `item` with the amount in force for `amount` (0 below the first key) while the
    // event runs (the current player's GameEvents module answers IsActive); nothing otherwise. The
    // test is made when called, and callers consume the drop at once.
    std::vector<ItemStack> Drop(std::int32_t amount) const override;
    // The stack a running event's drop gives for `amount`.
    ItemStack DropWhileRunning(std::int32_t amount) const;
    // One stack of `item` with amount 1.
    std::vector<ItemStack> GetPossibleDrop() const override;

    BOOST_DESCRIBE_CLASS(GameEventDropTable, (DropTable), (gameEvent, item, amounts), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventDropTable)
