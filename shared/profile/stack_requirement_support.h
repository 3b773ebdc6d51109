#pragma once

#include <memory>

#include "shared/localization/lstring.h"
#include "shared/profile/requirement_target.h"

namespace tamrows {

// What the ItemsBelow requirement kind needs of item stacks, which belong to the item model above
// this library. The economy implements it and installs it when its types are registered; without
// one the kind never blocks and has no text. Read on the profile's thread.
class IStackRequirementSupport {
public:
    virtual ~IStackRequirementSupport() = default;
    // True when the target is a boxed item stack and the player's current count of its kind is at
    // least its amount; false for any other target.
    virtual bool HeldAtLeast(const RequirementTarget& target) const = 0;
    // The stack's name; null for a target that is not a stack.
    virtual korv::localization::LStringPtr StackName(const RequirementTarget& target) const = 0;

    // Installs (or with null removes) the implementation; start-up only.
    static void SetCurrent(std::shared_ptr<const IStackRequirementSupport> support);
    static const IStackRequirementSupport* Current();
};

}  // namespace tamrows
