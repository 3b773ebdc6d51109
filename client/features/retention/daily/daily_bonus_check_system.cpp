/*
 * Decides whether the daily bonus screen should join the popup queue. The timer and the module's
 * change event both lead to StartCheck, which runs the check without waiting for it. A check stops
 * early, arms the timer for the next reward, or queues the screen, after a reset request if the
 * series needs one.
 */
#include "client/features/retention/daily/daily_bonus_check_system.h"

#include <memory>
#include <utility>

#include "client/features/retention/daily/daily_bonus_screen.h"
#include "client/gui/core/auto_screens.h"
#include "shared/configs/catalog/progression/daily_bonus.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

void DailyBonusCheckSystem::Init() {
    // The timer must exist before the subscription below, whose immediate first check may need to
    // schedule it.
    nextDailyGiftTimer_ = std::make_unique<Timer>(Action([this] { StartCheck(); }));
    if (korv::Profile::current() != nullptr) bonusChanged_ = modules::DailyBonus::Changed([this] { StartCheck(); });
    System<DailyBonusCheckSystem>::Init();
}

void DailyBonusCheckSystem::Dispose() {
    *alive_ = false;
    bonusChanged_ = korv::Subscription();
    nextDailyGiftTimer_.reset();
}

void DailyBonusCheckSystem::StartCheck() { AwaitableExtensions::Eat(CheckDailyBonus()); }

korv::Task<void> DailyBonusCheckSystem::CheckDailyBonus() {
    if (checking_ || korv::Profile::current() == nullptr) co_return;
    const std::shared_ptr<configs::DailyBonusData> data = configs::DailyBonusData::Instance();
    if (!data || !data->prerequisite().met()) co_return;
    const modules::DailyBonus& bonus = modules::DailyBonus::InstanceReadonly();
    if (!bonus.canTakeReward()) {
        if (nextDailyGiftTimer_) nextDailyGiftTimer_->Schedule(bonus.nextRewardTime());
        co_return;
    }
    if (bonus.resetRewards()) {
        // The reset changes the module and so can trigger another check; the flag drops it until
        // the request ends.
        checking_ = true;
        // The system may be disposed during the await, so the flag is shared and not read through
        // this.
        const std::shared_ptr<bool> alive = alive_;
        struct Release {
            DailyBonusCheckSystem* system;
            std::shared_ptr<bool> alive;
            ~Release() {
                // Runs on a refused request too, so a failure does not block later checks.
                if (*alive) system->checking_ = false;
            }
        } release{this, alive};
        auto request = std::make_shared<modules::DailyBonus::ResetRewards>();
        co_await *request;
        if (!*alive) co_return;
    }
    AutoScreens::ShowLater(DailyBonusScreen::DailyBonusScreenShower::Instance(), true, false);
}

void RegisterDailyBonusCheckSystemTypes(korv::TypeRegistrar& registrar) {
    RegisterSystem<DailyBonusCheckSystem>(registrar, "DailyBonusCheckSystem", "tamrows::client::DailyBonusCheckSystem");
}

}  // namespace tamrows::client
