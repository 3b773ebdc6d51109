/*
 * Connects A/B test configs to the player's state: whether a test may be joined, whether it has
 * stopped, and whether a trigger is on for a target.
 */
#include "shared/configs/live/abtests/ab_test.h"

#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/profile/status.h"

namespace tamrows::configs {

bool ABTestStopper::IsStopped() const {
    if (!disableTime.IsNull() && disableTime.Passed()) return true;
    if (maxPlayerLifetime.value == 0) return false;
    return maxPlayerLifetime.value >= Status::InstanceReadonly().lifetime().value;
}

// The qualifier is needed because this method hides the base field of the same name.
const ABTest* ABTestAction::owner() const { return dynamic_cast<const ABTest*>(GameItemComponent::owner); }

bool ABTest::CanStart(const std::optional<std::string>& deviceModel) const {
    return condition == nullptr || condition->Check(deviceModel);
}

bool ABTestTrigger::TriggerActive(const korv::GameItemOrComponent* target) {
    const ABTestTrigger* trigger = nullptr;
    return ABTestsData::GetAbTestByType(trigger, target);
}

void ABTest::Init() {
    GameItemContainer<ABTestAction>::Init();
    tamrows::ABTest::id = itemId;
    // The right side is this class's own field, which hides the base member assigned on the left.
    tamrows::ABTest::stopper = stopper;
}

}  // namespace tamrows::configs
