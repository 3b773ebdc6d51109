/*
 * Supplies the inventory level to the header's lookup templates, which therefore need no inventory
 * include.
 */
#include "shared/economy/binary_search.h"

#include "shared/economy/inventory.h"

namespace tamrows {

std::int32_t BinarySearch::CurrentLevel() { return Inventory::InstanceReadonly().level; }

}  // namespace tamrows
