#include "client/sdk/placements/placement_types.h"

namespace tamrows::client {

void RegisterPlacementTypes(engine::content::ContentTypes& /*types*/) {}

}  // namespace tamrows::client
