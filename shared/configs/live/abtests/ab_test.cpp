#include "shared/configs/live/abtests/ab_test.h"

#include "shared/framework/core/system_errors.h"
#include "shared/profile/status.h"

namespace tamrows::configs {

bool ABTestCondition::Check(const std::optional<std::string>&) const { throw korv::NotImplementedException(); }

bool ABTestCondition::CheckTimestampRange(korv::Timestamp value, korv::Timestamp min, korv::Timestamp max) noexcept {
    if (!min.IsNull() && min.value > value.value) return false;
    if (!max.IsNull() && max.value <= value.value) return false;
    return true;
}

bool ABTestCondition::CheckDurationRange(korv::Duration value, korv::Duration min, korv::Duration max) noexcept {
    if (min.value != 0 && min.value > value.value) return false;
    if (max.value != 0 && max.value <= value.value) return false;
    return true;
}

bool ABTestStopper::IsStopped() const {
    if (!disableTime.IsNull() && disableTime.Passed()) return true;
    if (maxPlayerLifetime.value == 0) return false;
    return maxPlayerLifetime.value >= Status::InstanceReadonly().lifetime().value;
}

const ABTest* ABTestAction::owner() const { return dynamic_cast<const ABTest*>(GameItemComponent::owner); }

bool ABTest::CanStart(const std::optional<std::string>& deviceModel) const {
    return condition == nullptr || condition->Check(deviceModel);
}

void ABTest::Init() {
    GameItemContainer<ABTestAction>::Init();
    tamrows::ABTest::id = itemId;
    tamrows::ABTest::stopper = stopper;
}

}  // namespace tamrows::configs
