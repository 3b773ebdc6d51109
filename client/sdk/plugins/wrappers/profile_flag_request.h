#pragma once

#include "shared/framework/core/task.h"
#include "shared/profile/profile_extra.h"

namespace tamrows::client {

// Sends ProfileExtra's SetFlag (flag, value) and awaits its answer: true once it is answered,
// false when it was refused (the error logged, nothing retried). The game-service sign-ins record
// with it whether their service is connected. Main thread.
korv::Task<bool> SendSignInProfileFlag(ProfileFlag flag, bool value);

}  // namespace tamrows::client
