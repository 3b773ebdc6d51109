/*
 * Registration ties each placement component class to the name under which content refers to it,
 * handing two of the screens to their own registration functions and adding the remaining
 * components directly.
 */
#include "client/sdk/placements/placement_types.h"

#include "client/sdk/placements/placement_teasers.h"
#include "client/sdk/placements/reward_video_circle_button.h"
#include "client/sdk/placements/screens/ads_message_box_popup.h"
#include "client/sdk/placements/screens/meatball_screen.h"
#include "client/sdk/placements/screens/roulette_placement_screen.h"
#include "client/sdk/placements/screens/roulette_reward_button.h"
#include "client/sdk/placements/screens/roulette_screen_button.h"
#include "engine/content/content_types.h"

namespace tamrows::client {

void RegisterPlacementTypes(engine::content::ContentTypes& types) {
    // The cat-bed screen and the ads message box.
    RegisterMeatballScreenTypes(types);
    RegisterAdsMessageBoxPopupTypes(types);
    // These strings are lookup keys for authored content, so renaming a class must leave its
    // string unchanged unless the content that uses it changes too.
    types.Component<RewardVideoCircleButton>("RewardVideoCircleButton");
    types.Component<RewardedVideoTeaser>("RewardedVideoTeaser");
    types.Component<RoulettePlacementTeaser>("RoulettePlacementTeaser");
    types.Component<RoulettePlacementScreen>("RoulettePlacementScreen");
    types.Component<RouletteRewardButton>("RouletteRewardButton");
    types.Component<RouletteScreenButton>("RouletteScreenButton");
}

}  // namespace tamrows::client
