#include "client/sdk/placements/placement_types.h"

#include "client/sdk/placements/placement_teasers.h"
#include "client/sdk/placements/reward_video_circle_button.h"

namespace tamrows::client {

void RegisterPlacementTypes(engine::content::ContentTypes& types) {
    types.Component<RewardVideoCircleButton>("RewardVideoCircleButton");
    types.Component<RewardedVideoTeaser>("RewardedVideoTeaser");
    types.Component<RoulettePlacementTeaser>("RoulettePlacementTeaser");
}

}  // namespace tamrows::client
