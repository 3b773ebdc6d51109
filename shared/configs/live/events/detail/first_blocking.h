#pragma once

#include "shared/profile/requirement.h"

namespace tamrows::configs::detail {

// Builds the requirements in order and answers the first that blocks, or None when none does; the
// ones after a blocker are not built (so they are not evaluated against the profile).
template <class... Parts>
Requirement FirstBlocking(Parts&&... parts) {
    Requirement result;
    (void)((result = parts(), !result.met()) || ...);
    return result;
}

}  // namespace tamrows::configs::detail
