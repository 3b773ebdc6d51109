/*
 * Finds a building's timer by matching its place in the building list with the same place in the
 * state's progress array.
 */
#include "client/features/expeditions/behaviours/detail/production_sites.h"

namespace tamrows::client::production_sites_detail {

std::int32_t IndexOf(const std::vector<configs::SceneIdRef>& buildings, const configs::SceneIdRef& building) {
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        // With duplicates the first position wins.
        if (buildings[i] == building) return static_cast<std::int32_t>(i);
    }
    return -1;
}

korv::Timestamp TimerOf(const configs::MultiProductionState* state, const std::vector<configs::SceneIdRef>& buildings,
                        const configs::SceneIdRef& building) {
    if (state == nullptr) return korv::Timestamp::Null;
    const std::int32_t index = IndexOf(buildings, building);
    // With two timers stored, the building at index 1 reads progress[1], while one at index 2 gets
    // Null.
    if (index < 0 || static_cast<std::size_t>(index) >= state->progress.size()) return korv::Timestamp::Null;
    return state->progress[static_cast<std::size_t>(index)];
}

}  // namespace tamrows::client::production_sites_detail
