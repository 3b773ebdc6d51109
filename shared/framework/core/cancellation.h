#pragma once

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

#include "shared/framework/core/task.h"

// The cancellation token that asynchronous operations of the host contract and the service contracts
// take last.
// A token observes a CancellationTokenSource; the default token can never be cancelled.
namespace korv {

// Raised when an operation stops because its token was cancelled.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

class CancellationToken {
public:
    // A token that is never cancelled.
    CancellationToken() = default;
    static CancellationToken None() { return CancellationToken(); }

    // True once the owning source has been cancelled. Any thread.
    bool IsCancellationRequested() const noexcept { return flag_ && flag_->load(std::memory_order_acquire); }
    // False for the default token.
    bool CanBeCanceled() const noexcept { return flag_ != nullptr; }
    // Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    std::shared_ptr<std::atomic<bool>> flag_;
};

// The owner side of a token. Copies share one cancellation state.
class CancellationTokenSource {
public:
    CancellationTokenSource() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
    CancellationToken Token() const { return CancellationToken(flag_); }
    // Requests cancellation; later calls do nothing. Any thread.
    void Cancel() noexcept { flag_->store(true, std::memory_order_release); }
    bool IsCancellationRequested() const noexcept { return flag_->load(std::memory_order_acquire); }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

// An already completed task that failed with OperationCanceledException. The token must be
// cancelled already: for any other token it throws ArgumentOutOfRangeException at once (system_errors.h)
// instead of returning a task.
template <class T = void>
korv::Task<T> CanceledTask(const CancellationToken& token);

namespace detail {
// Throws ArgumentOutOfRangeException("cancellationToken", ...) unless the token is cancelled.
void RequireCanceled(const CancellationToken& token);
}  // namespace detail

template <class T>
korv::Task<T> CanceledTask(const CancellationToken& token) {
    detail::RequireCanceled(token);
    return korv::Task<T>::FromException(std::make_exception_ptr(OperationCanceledException()));
}

}  // namespace korv
