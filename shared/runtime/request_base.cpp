/*
 * Carries a request from being awaited to its result. Awaiting it sends it through
 * RequestClientExtensions::Run; an answer enters at Complete, which leads to Success or Failure,
 * and the state is set before NotifyCompletion runs the waiting callbacks. PerformOffline instead
 * runs the rule locally and leaves state and callbacks alone. These steps share state, error and
 * continuation without locks.
 */
#include "shared/runtime/request_base.h"

#include <utility>

#include "shared/framework/core/logger.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/core/task.h"
#include "shared/runtime/module.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"
#include "shared/runtime/request_scope.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace korv {

// typeid of the object yields its dynamic class, so each derived request gets its own name.
std::string RequestBase<void>::name() const { return ModuleBase::GetModuleName(typeid(*this)); }

MessageRoute RequestBase<void>::Route(std::optional<std::string> versionId) const {
    return MessageRoute(std::move(versionId), service(), module(), name());
}

Task<void> RequestBase<void>::Perform() {
    return Task<void>::FromException(
        std::make_exception_ptr(NotSupportedException("This request cannot be handled by the shared logic")));
}

void RequestBase<void>::PerformOffline(const std::shared_ptr<SharedMessage>& req, SharedMessage& resp,
                                       std::int32_t seed) {
    Profile::AssertClient();
    auto scope = RequestScope::Begin(req, seed);
    try {
        Task<void> run = Perform();
        // Checked while the scope is still open: it is disposed before this function ends, and a
        // pending task would go on without it.
        if (!run.IsCompleted()) {
            throw InvalidOperationException("A request run locally must complete synchronously");
        }
        run.GetResult();
        if (scope->response) resp.Data = scope->response;
    } catch (...) {
        scope->Dispose();
        throw;
    }
    scope->Dispose();
    if (req && req->PostHash) Profile::current()->setHash(*req->PostHash);
}

void RequestBase<void>::Fail(const std::string& message, ItemId id, FileId fileId) {
    (void)id;
    (void)fileId;
    throw AssertionException(message);
}

void RequestBase<void>::Success(const SharedMessage& answer) {
    if (answer.ProfileData && !clientInfo->executedOffline) {
        try {
            Profile::clientProfile().ApplyClientPatch(*answer.ProfileData);
        } catch (...) {
            // The awaiting caller must learn that its answer did not reach the profile.
            Failure(std::current_exception());
            // Failure has already set the state and notified; going on would overwrite Error with
            // Completed.
            return;
        }
    }
    state = RequestState::Completed;
    NotifyCompletion();
}

void RequestBase<void>::Failure(std::exception_ptr failure) {
    error = std::move(failure);
    state = RequestState::Error;
    NotifyCompletion();
}

void RequestBase<void>::Complete(const SharedMessage& answer) {
    if (answer.IsOk()) {
        Success(answer);
    } else {
        Failure(std::make_exception_ptr(SharedLogicException(*answer.Error, answer.Id)));
    }
}

// A callback added after completion would not be called, so check IsCompleted first, as
// await_suspend does.
void RequestBase<void>::OnCompleted(std::function<void()> callback) { continuation.push_back(std::move(callback)); }

// The error stays stored, so every awaiter gets the same one.
void RequestBase<void>::ThrowOnError() const {
    if (error) std::rethrow_exception(error);
}

// Run may complete the request before it returns, for instance when there is no sender; the
// coroutine then goes on without suspending.
bool RequestBase<void>::await_ready() {
    RequestClientExtensions::Run(*this);
    return IsCompleted();
}

bool RequestBase<void>::await_suspend(std::coroutine_handle<> handle) {
    if (IsCompleted()) return false;
    OnCompleted(korv::Resumption(handle));
    return true;
}

void RequestBase<void>::NotifyCompletion() {
    // The request may be released by a resumed awaiter; touch nothing of it after the swap.
    std::vector<std::function<void()>> callbacks = std::exchange(continuation, {});
    // Callbacks added while these run go to the member list, not into this loop.
    for (const auto& callback : callbacks) {
        try {
            if (callback) callback();
        } catch (const std::exception& failure) {
            Logger::Current().LogException(failure);
        } catch (...) {
            Logger::Current().LogError("A request completion callback failed with a non-standard exception");
        }
    }
}

}  // namespace korv
