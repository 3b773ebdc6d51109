#include "client/features/tutorials/scenarios/daily_bonus_scenario_body.h"

#include <memory>

#include "client/features/tutorials/configs/daily_bonus_scenario.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_services.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::client {

namespace {

// The daily bonus can be taken now; false without a profile.
bool CanTakeDailyBonus() {
    return korv::Profile::current() != nullptr && modules::DailyBonus::InstanceReadonly().canTakeReward();
}

DelayedTask ShowDailyBonus(std::shared_ptr<const ShowDailyBonusTutorial>, std::shared_ptr<configs::ENodeTutorial>) {
    // A starter test that puts the player in a group above 0 keeps the screen from opening.
    const configs::ABTestActionStarterDailyBonus* test = nullptr;
    if (configs::ABTestsData::GetAbTestByType(test, nullptr)) co_return;
    if (!CanTakeDailyBonus()) co_return;
    // Nothing shown (no daily bonus feature): nothing to wait for.
    if (!TutorialServices::Current().showDailyBonusScreen()) co_return;
    // Ends once the screen is on top; it stays open for the player.
    (void)co_await TutorialSteps::WaitForScreen<IDailyBonusScreen>();
}

}  // namespace

void InstallDailyBonusScenario() {
    TutorialScenarioBodies::File<ShowDailyBonusTutorial>({
        .getTutorial = ShowDailyBonus,
        .check = [](const ShowDailyBonusTutorial&) { return CanTakeDailyBonus(); },
    });
}

}  // namespace tamrows::client
