/*
 * Steps the main routine until BeginExiting sets a flag that nothing clears, then steps the exit
 * routine instead, keeping the yield of whichever ran in current_ for the runner to read.
 */
#include "client/kernel/coroutine_block_with_exit_guard.h"

#include <utility>

namespace tamrows::client {

CoroutineBlockWithExitGuard::CoroutineBlockWithExitGuard(std::shared_ptr<IRoutine> exitActions,
                                                         std::shared_ptr<IRoutine> actions)
    : actions_(std::move(actions)), exitActions_(std::move(exitActions)) {}

bool CoroutineBlockWithExitGuard::MoveNext() {
    if (!exiting_) {
        if (!actions_) {
            current_ = WaitSeconds::Forever();
            return true;
        }
        const bool goesOn = actions_->MoveNext();
        // A main routine that has ended leaves an empty yield, so its last wait is not reported
        // again.
        current_ = goesOn ? actions_->Current() : RoutineYield{};
        return goesOn;
    }
    // Without an exit routine the block ends on its first step after BeginExiting.
    if (!exitActions_) return false;
    const bool goesOn = exitActions_->MoveNext();
    current_ = exitActions_->Current();
    return goesOn;
}

std::int32_t CoroutineBlockWithExitGuard::BeginExiting() {
    exiting_ = true;
    return kKeep;
}

void CoroutineBlockWithExitGuard::Dispose() {
    if (auto* main = dynamic_cast<IDisposable*>(actions_.get())) main->Dispose();
    if (auto* exit = dynamic_cast<IDisposable*>(exitActions_.get())) exit->Dispose();
}

}  // namespace tamrows::client
