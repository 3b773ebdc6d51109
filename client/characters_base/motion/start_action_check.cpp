/*
 * Steps a wrapped action once and reports through one shared completion source, which MoveNext and
 * Dispose both write; the first to arrive decides the result.
 */
#include "client/characters_base/motion/start_action_check.h"

#include <stdexcept>
#include <utility>

namespace tamrows::client {

// A null action counts as already stepped, so the first MoveNext goes straight to completion.
StartActionCheck::StartActionCheck(std::shared_ptr<IRoutine> action, korv::TaskCompletionSource<bool> source)
    : completionSource(std::move(source)), stepped(action == nullptr), current_(std::move(action)) {}

bool StartActionCheck::MoveNext() {
    if (!stepped) {
        stepped = true;
        yielded_ = true;
        return true;
    }
    yielded_ = false;
    completionSource.SetResult(true);
    return false;
}

RoutineYield StartActionCheck::Current() const {
    if (yielded_) return current_;
    return {};
}

void StartActionCheck::Reset() { throw std::logic_error("StartActionCheck cannot be reset"); }

void StartActionCheck::Dispose() { completionSource.SetResult(false); }

}  // namespace tamrows::client
