#pragma once

#include "shared/profile/requirement.h"

namespace tamrows {

// A config that can be locked: its requirement says what still blocks it (None when nothing does).
// Built afresh on each call, against the current profile.
class IHasPrerequisites {
public:
    virtual ~IHasPrerequisites() = default;
    virtual Requirement requirement() const = 0;
};

}  // namespace tamrows
