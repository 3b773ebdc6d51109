#include "shared/profile/awaitable_extensions.h"

#include "shared/framework/core/cancellation.h"
#include "shared/framework/core/logger.h"

namespace tamrows::AwaitableExtensions {

korv::Task<void> ToTask(IAwaitable<>& awaitable) {
    IAwaitable<>& awaiter = awaitable.GetAwaiter();
    if (awaiter.IsCompleted()) {
        try {
            awaiter.GetResult();
            return korv::Task<void>::Completed();
        } catch (...) {
            return korv::Task<void>::FromException(std::current_exception());
        }
    }
    korv::TaskCompletionSource<> source;
    awaiter.OnCompleted([source, &awaiter] {
        try {
            awaiter.GetResult();
            source.SetResult();
        } catch (...) {
            source.SetException(std::current_exception());
        }
    });
    return source.GetTask();
}

namespace detail {

void ReportUnobserved(const std::exception_ptr& error, bool reportCanceled) {
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const korv::OperationCanceledException& canceled) {
        if (reportCanceled) korv::Logger::Current().LogException(canceled);
    } catch (const std::exception& failure) {
        korv::Logger::Current().LogException(failure);
    } catch (...) {
        korv::Logger::Current().LogError("Unknown exception in an unobserved task");
    }
}

}  // namespace detail

}  // namespace tamrows::AwaitableExtensions
