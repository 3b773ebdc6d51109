#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "client/kernel/frame_schedule.h"
#include "shared/profile/awaitable.h"

namespace tamrows::client {

// A signal raised by code that wakes its waiters. A raise with waiters wakes exactly those and
// leaves nothing behind; a raise without waiters is remembered once (the last value wins) and
// completes the next await at once. Main thread only. AwaitableFlag<> carries a bool.
template <class T = bool>
class AwaitableFlag : public Awaitable<T> {
public:
    // Stores the value; then runs the waiting continuations in registration order, each under its
    // own guard (a failure is logged and the others still run), or, with none waiting, raises.
    void Raise(T value) {
        data_ = std::move(value);
        if (continuations_.empty()) {
            raised_ = true;
            return;
        }
        const auto waiting = std::exchange(continuations_, {});
        for (const auto& continuation : waiting) {
            try {
                continuation();
            } catch (...) {
                FrameSchedule::LogCurrentException();
            }
        }
    }
    // Raises the default value.
    void Raise() { Raise(T{}); }

    bool IsCompleted() const override { return raised_; }
    void OnCompleted(Continuation continuation) override { continuations_.push_back(std::move(continuation)); }
    void Cancel(const Continuation& continuation) override {
        const auto found = std::find(continuations_.begin(), continuations_.end(), continuation);
        if (found != continuations_.end()) continuations_.erase(found);
    }

protected:
    // Lowers the flag and gives the last raised value.
    T GetTypedResult() override {
        raised_ = false;
        return data_;
    }

private:
    bool raised_ = false;
    T data_{};
    std::vector<Continuation> continuations_;
};

}  // namespace tamrows::client
