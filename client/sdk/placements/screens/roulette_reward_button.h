#pragma once

#include <boost/describe/class.hpp>

#include "client/kernel/ads_types.h"
#include "client/screens/home/stations/reward_video_button.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class RoulettePlacementScreen;

// The video button of the ad roulette: a watched ad claims the placement's reward under the screen
// lock and hands the awarded stacks to the roulette screen, which spins the wheel and lets them
// fly. Unlike the plain button it raises no onRewarded and spawns no icons of its own. Main thread.
class RouletteRewardButton : public RewardVideoButton {
public:
    // The roulette screen among the button's parents, found when the object is created (the
    // screen also names itself here when it is created).
    engine::core::ObjectRef<RoulettePlacementScreen> screen;

    RouletteRewardButton() = default;
    // Copies the authored parts; the screen is found again when the copy is created.
    RouletteRewardButton(const RouletteRewardButton& other) : RewardVideoButton(other) {}

    void OnCreated() override;
    // A watched ad (IsOk) claims the reward: the screens locked, Advertisement.TakeReward for the
    // button's placement (skipped when the result is Skip), the answer's stacks to the screen's
    // OnRewarded, then the button refreshed. A failed ad or a rejected claim does nothing more.
    void RewardedCallback(const WatchedAdInfo& info) override;

    BOOST_DESCRIBE_CLASS(RouletteRewardButton, (RewardVideoButton), (), (), ())

private:
    korv::Task<void> ClaimFlow(WatchedAdInfo info);
};

}  // namespace tamrows::client
