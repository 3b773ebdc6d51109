#pragma once

#include <vector>

#include "client/localhost/local_script.h"

namespace tamrows::client::detail {

// The avatar, clothing, invitation and notification steps of the local script (after the order
// board's): the avatar and nick set, the current clothing set made current, the dress pattern bought
// and the dress crafted, the straw hat bought, the set's reward collected, an invitation activated
// and its invitee reward taken, and the sample notification's reward collected. Each applies only
// while it can, so a continued profile repeats none of what may happen once. Reads the sample
// configs.
void AddAvatarAndSocialSteps(std::vector<ScriptCommand>& script);

}  // namespace tamrows::client::detail
