#pragma once

#include "shared/profile/stack_requirement_support.h"

namespace tamrows {

// The economy's side of the ItemsBelow requirement: a target is an item stack when it was boxed
// as a configs::ItemStack; its count is SharedUtils::GetCurrentCount, its name
// ItemStackExtensions::GetName. Installed by RegisterEconomyTypes.
class ItemsBelowSupport final : public IStackRequirementSupport {
public:
    bool HeldAtLeast(const RequirementTarget& target) const override;
    korv::localization::LStringPtr StackName(const RequirementTarget& target) const override;
};

}  // namespace tamrows
