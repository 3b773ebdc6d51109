/*
 * Holds the task list in a function-local static and returns it by reference, so callers append to
 * it in place.
 */
#include "client/sdk/plugins/sdk_start_tasks.h"

namespace tamrows::client {

std::vector<korv::Task<>>& SdkStartTasks::PreFirstInitLoadTasks() {
    static std::vector<korv::Task<>> tasks;
    return tasks;
}

}  // namespace tamrows::client
