#include "client/sdk/placements/placement_types.h"

#include "client/sdk/placements/placement_teasers.h"
#include "client/sdk/placements/reward_video_circle_button.h"
#include "client/sdk/placements/screens/ads_message_box_popup.h"
#include "client/sdk/placements/screens/meatball_screen.h"

namespace tamrows::client {

void RegisterPlacementTypes(engine::content::ContentTypes& types) {
    // The cat-bed screen and the ads message box.
    RegisterMeatballScreenTypes(types);
    RegisterAdsMessageBoxPopupTypes(types);
    types.Component<RewardVideoCircleButton>("RewardVideoCircleButton");
    types.Component<RewardedVideoTeaser>("RewardedVideoTeaser");
    types.Component<RoulettePlacementTeaser>("RoulettePlacementTeaser");
}

}  // namespace tamrows::client
