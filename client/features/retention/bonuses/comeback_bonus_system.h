#pragma once

#include <cstdint>

#include "client/gui/core/auto_screens.h"
#include "shared/framework/core/task.h"
#include "shared/profile/system.h"

namespace tamrows::client {

// The comeback reward on the client: at each initialisation, while the ComebackBonus module holds
// a reward to collect, the system offers itself to the popup queue (priority Reward, 30); shown, it
// plays the configured cutscene (closing every screen above the main screen first) and then the
// comeback screen, whose close collects the reward. A client system, made anew on every
// initialisation. Main thread.
class ComebackBonusSystem : public System<ComebackBonusSystem>, public IShowLaterScreen {
public:
    void Init() override;
    // The cutscene when one is configured, then the comeback screen; completes when it closes.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return 30; }
};

}  // namespace tamrows::client
