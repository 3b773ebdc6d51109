/*
 * Leads the player from an opened chest to another one by opening that chest's tooltip.
 * ShowNextChestAround records the starting cloud in one shared popup entry and returns it; when
 * ShowScreen runs on that entry, the search starts from the stored cloud and shows nothing if no
 * chest is found.
 */
#include "client/world_objects/clearing/chest_ghost_path.h"

#include <vector>

#include "client/world/clouds/client_cloud.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/game_scene.h"
#include "client/world/guidance/ghost_path.h"
#include "client/world_objects/detail/first_cloud.h"
#include "client/world_objects/clearing/chest_entity_behaviour.h"

namespace tamrows::client {

void ShowNextRandomChest::Setup(ChestEntityBehaviour& fromChest) { fromCloud = detail::FirstCloudHolding(fromChest, fromCloud); }

korv::Task<void> ShowNextRandomChest::ShowScreen() { return TryShowNextRandomChestNow(fromCloud); }

const std::shared_ptr<ShowNextRandomChest>& showNextRandomChest() {
    static const auto entry = std::make_shared<ShowNextRandomChest>();
    return entry;
}

korv::Task<void> TryShowNextRandomChestNow(ClientCloud* fromCloud) {
    if (ChestEntityBehaviour* found = GhostPath::GetObjectNearby<ChestEntityBehaviour>(fromCloud, false)) found->ShowTooltip();
    return korv::Task<void>::Completed();
}

std::shared_ptr<IShowLaterScreen> ShowNextChestAround(ChestEntityBehaviour& chest) {
    // Setup changes the single shared entry, so a second chest set up before the screen is shown
    // replaces the first chest's cloud.
    showNextRandomChest()->Setup(chest);
    return showNextRandomChest();
}

}  // namespace tamrows::client
