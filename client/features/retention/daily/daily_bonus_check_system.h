#pragma once

#include <memory>

#include "client/kernel/timer.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/profile/system.h"
#include "shared/runtime/reflected_type.h"

namespace tamrows::client {

// The start-up's daily-bonus check: while the daily bonus's prerequisite holds and a reward can be
// taken, it renews a broken series (DailyBonus.ResetRewards) and offers the daily bonus screen's
// shower to the popup queue; with today's reward taken it waits for the next bonus day. Runs at
// initialisation, on every DailyBonus change and at the bonus day's end; a check arriving while one
// awaits its request is dropped. A client system, made anew on every initialisation. Main thread.
class DailyBonusCheckSystem : public System<DailyBonusCheckSystem> {
public:
    // Follows the module (its first change runs at once) and arms the day timer.
    void Init() override;
    // Stops following and cancels the timer.
    void Dispose() override;
    // The check itself; its failure (a refused reset) is logged at the caller.
    korv::Task<void> CheckDailyBonus();

private:
    void StartCheck();

    std::unique_ptr<Timer> nextDailyGiftTimer_;
    korv::Subscription bonusChanged_;
    bool checking_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Declares the system to the start-up pass (the library's reflection registration calls it).
void RegisterDailyBonusCheckSystemTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
