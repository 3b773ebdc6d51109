#include "client/sdk/placements/placement_services.h"

namespace tamrows::client {

PlacementServices& PlacementServices::Current() {
    static PlacementServices services;
    return services;
}

void PlacementServices::Reset() {
    Current() = PlacementServices{};
}

}  // namespace tamrows::client
