/*
 * The default roulette check asks the A/B tests directly, and one process-wide set of replaceable
 * callbacks is created on first use.
 */
#include "client/sdk/placements/placement_services.h"

#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"

namespace tamrows::client {

bool RoulettePlacementTestActive() {
    const configs::ABTestActionRoulettePlacement* action = nullptr;
    return configs::ABTestsData::GetAbTestByType<configs::ABTestActionRoulettePlacement>(action, nullptr);
}

PlacementServices& PlacementServices::Current() {
    static PlacementServices services;
    return services;
}

void PlacementServices::Reset() {
    // Both callbacks are replaced in place, so references taken earlier stay valid.
    Current() = PlacementServices{};
}

}  // namespace tamrows::client
