#include "client/sdk/placements/screens/roulette_reward_button.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "client/gui/core/screen_controller.h"
#include "client/sdk/placements/screens/roulette_placement_screen.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/advertisement.h"

namespace tamrows::client {

void RouletteRewardButton::OnCreated() {
    RewardVideoButton::OnCreated();
    if (RoulettePlacementScreen* found = FindInParents<RoulettePlacementScreen>(true)) screen = found;
}

void RouletteRewardButton::RewardedCallback(const WatchedAdInfo& info) {
    if (!info.IsOk() || !placement()) return;
    if (claim_.IsValid() && !claim_.IsCompleted()) claim_.DestroyIfSuspended();
    claim_ = ClaimFlow(info);
}

korv::Task<void> RouletteRewardButton::ClaimFlow(WatchedAdInfo info) {
    const engine::core::ObjectRef<RouletteRewardButton> self(this);
    std::shared_ptr<LockInstance> lock = ScreenController::LockScreen();
    auto request = std::make_shared<modules::Advertisement::TakeReward>();
    request->data = placement();
    request->networkName = info.networkName;
    request->costUsd = info.costUsd;
    request->isSkipped = info.result == AdsRewardResult::Skip;
    std::shared_ptr<Inventory::RewardsResponse> response;
    try {
        response = co_await *request;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[RouletteRewardButton] Advertisement.TakeReward failed: ") + error.what());
    }
    RouletteRewardButton* button = self.Get();
    // A button gone during the claim drops the answer.
    if (button != nullptr && response && response->success()) {
        if (RoulettePlacementScreen* open = button->screen.Get()) open->OnRewarded(response->rewards);
    }
    if (lock) lock->Dispose();
}

}  // namespace tamrows::client
