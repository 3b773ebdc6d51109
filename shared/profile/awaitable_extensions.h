#pragma once

#include <exception>

#include "shared/framework/core/task.h"
#include "shared/profile/awaitable.h"

// Bridges between the shared awaitables and the coroutine task type.
namespace tamrows::AwaitableExtensions {

// A task that finishes when the awaitable does: at once when its awaiter is already completed,
// otherwise from a continuation registered on the awaiter. A failure raised by the awaiter's
// GetResult() fails the task. The awaitable must outlive its completion; the task completes on
// whatever thread completes the awaitable, and never for an awaitable that never completes.
korv::Task<void> ToTask(IAwaitable<>& awaitable);

// The typed form: the task's result is the awaiter's result.
template <class T>
korv::Task<T> ToTask(IAwaitable<T>& awaitable);

namespace detail {
// Logs a failure of a task that nobody awaits (nothing for a cancellation when `reportCanceled`
// is false).
void ReportUnobserved(const std::exception_ptr& error, bool reportCanceled);
}  // namespace detail

// Lets a task run without awaiting it while keeping its failure visible in the log: a task still
// running is watched and its failure or cancellation logged where it completes; an already failed
// one is logged at once; a succeeded or cancelled one, or an empty task, is left alone.
template <class T>
void Eat(const korv::Task<T>& task) {
    if (!task.IsValid()) return;
    if (!task.IsCompleted()) {
        task.OnCompleted([task] { detail::ReportUnobserved(task.Exception(), true); });
        return;
    }
    detail::ReportUnobserved(task.Exception(), false);
}

template <class T>
korv::Task<T> ToTask(IAwaitable<T>& awaitable) {
    IAwaitable<T>& awaiter = awaitable.GetAwaiter();
    if (awaiter.IsCompleted()) {
        try {
            return korv::Task<T>::FromResult(awaiter.GetResult());
        } catch (...) {
            return korv::Task<T>::FromException(std::current_exception());
        }
    }
    korv::TaskCompletionSource<T> source;
    awaiter.OnCompleted([source, &awaiter] {
        try {
            source.SetResult(awaiter.GetResult());
        } catch (...) {
            source.SetException(std::current_exception());
        }
    });
    return source.GetTask();
}

}  // namespace tamrows::AwaitableExtensions
