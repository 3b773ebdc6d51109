#pragma once

#include <coroutine>
#include <utility>

#include "client/kernel/delegate.h"
#include "client/kernel/frame_schedule.h"
#include "shared/framework/core/task.h"

namespace tamrows::client::detail {

// Awaits a task and continues on the main client thread: at once when the task is already done
// (or completes on the main thread), else through FrameSchedule::ExecuteInMainThread from the
// thread that completed it. Transport operations complete on the network thread or on the
// in-process pair's worker; the connection's state is main-thread only.
template <class T>
class MainThreadAwaiter {
public:
    explicit MainThreadAwaiter(korv::Task<T> task) : task_(std::move(task)) {}

    bool await_ready() const { return task_.IsCompleted(); }
    void await_suspend(std::coroutine_handle<> handle) const {
        // A frame destroyed meanwhile (a run that ended) is not resumed.
        task_.OnCompleted([resume = korv::Resumption(handle)] { FrameSchedule::ExecuteInMainThread(Action([resume] { resume(); })); });
    }
    T await_resume() const {
        if constexpr (std::is_void_v<T>) {
            task_.GetResult();
        } else {
            return task_.GetResult();
        }
    }

private:
    korv::Task<T> task_;
};

// co_await OnMainThread(transport->Send(message)).
template <class T>
MainThreadAwaiter<T> OnMainThread(korv::Task<T> task) {
    return MainThreadAwaiter<T>(std::move(task));
}

}  // namespace tamrows::client::detail
