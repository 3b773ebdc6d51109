#pragma once

#include <vector>

#include "shared/framework/core/task.h"

namespace tamrows::client {

// The initialisation tasks that the first login waits for: each sign-in plug-in adds its SDK's
// start while it initialises, and the login identity awaits them all before it builds the first
// login data. Process-wide; main thread.
struct SdkStartTasks {
    static std::vector<korv::Task<>>& PreFirstInitLoadTasks();
};

}  // namespace tamrows::client
