/*
 * Drops a configured item only while its game event is active, in a count looked up by the
 * requested amount.
 */
#include "shared/configs/live/events/event_drop_table.h"

#include <span>

#include "shared/configs/live/events/game_events_facts.h"

namespace tamrows::configs {

std::vector<ItemStack> GameEventDropTable::Drop(std::int32_t amount) const {
    const IGameEventsFacts* events = IGameEventsFacts::Current();
    // No event or no facts to ask counts as inactive and gives an empty list.
    if (!gameEvent || !events || !events->IsActive(*gameEvent)) return {};
    return {DropWhileRunning(amount)};
}

// Does not check the event, so the caller must.
ItemStack GameEventDropTable::DropWhileRunning(std::int32_t amount) const {
    const std::int32_t count = BinarySearch::At(std::span<const Dependency<std::int32_t>>(amounts), amount).value;
    return ItemStack::Item(item.get(), count);
}

std::vector<ItemStack> GameEventDropTable::GetPossibleDrop() const { return {ItemStack::Item(item.get(), 1)}; }

}  // namespace tamrows::configs
