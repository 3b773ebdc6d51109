/*
 * Turns a finished rewarded video into a reward claim and passes the awarded stacks to the
 * roulette screen. RewardedCallback filters the ad's outcome and starts ClaimFlow, which nobody
 * awaits. That flow locks the screens, sends the request and, once answered, reaches the button
 * only through an object reference that may have become empty.
 */
#include "client/sdk/placements/screens/roulette_reward_button.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "client/gui/core/screen_controller.h"
#include "client/sdk/placements/screens/roulette_placement_screen.h"
#include "client/world_objects/clearing/ads_chest_behaviours.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

void RouletteRewardButton::OnCreated() {
    RewardVideoButton::OnCreated();
    // Assigned only on a hit, so a reference the screen has already set here is not cleared by a
    // failed search.
    if (RoulettePlacementScreen* found = FindInParents<RoulettePlacementScreen>(true)) screen = found;
}

void RouletteRewardButton::RewardedCallback(const WatchedAdInfo& info) {
    if (!info.IsOk() || !currentData()) return;
    AwaitableExtensions::Eat(ClaimFlow(info));
}

korv::Task<void> RouletteRewardButton::ClaimFlow(WatchedAdInfo info) {
    const engine::core::ObjectRef<RouletteRewardButton> self(this);
    std::shared_ptr<LockInstance> lock = ScreenController::LockScreen();
    const auto request = MakeTakeAdReward(currentData(), info);
    std::shared_ptr<Inventory::RewardsResponse> response;
    try {
        response = co_await *request;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[RouletteRewardButton] Advertisement.TakeReward failed: ") + error.what());
    }
    // A button gone during the claim drops the answer.
    if (RouletteRewardButton* button = self.Get(); button != nullptr && response && response->success()) {
        if (RoulettePlacementScreen* open = button->screen.Get()) open->OnRewarded(response->rewards);
    }
    // A failed request is caught above, so the lock is released then too, and also when the button
    // is gone.
    if (lock) lock->Dispose();
    if (RouletteRewardButton* button = self.Get()) button->Refresh();
}

}  // namespace tamrows::client
