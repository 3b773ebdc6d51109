/*
 * Passes the list itself to RewardIcons, so the header need not include reward_icons.h.
 */
#include "client/gui/widgets/item_stack_list.h"

#include "client/kernel/presentation/reward_icons.h"

namespace tamrows::client {

void ItemStackList::SpawnRewards(const std::shared_ptr<ResourceFake>& reservation) const {
    RewardIcons::SpawnRewards(*this, reservation);
}

}  // namespace tamrows::client
