/*
 * Runs a request locally or records the outcome of one answered elsewhere. PerformOffline drives
 * Perform inside a request scope, while Success and Failure store the final state and then call
 * the registered continuation. GetResult rethrows a stored failure.
 */
#include "shared/framework/extended/request_base.h"

#include "shared/framework/core/logger.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/extended/module.h"
#include "shared/framework/extended/profile.h"
#include "shared/framework/extended/request_scope.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace korv {

std::string RequestBase<void>::name() const { return ModuleBase::GetModuleName(typeid(*this)); }

Task<void> RequestBase<void>::Perform() {
    // The error travels in the returned task, so PerformOffline meets it at GetResult, inside the
    // try that disposes the scope.
    return Task<void>::FromException(
        std::make_exception_ptr(NotSupportedException("This request cannot be handled by the shared logic")));
}

void RequestBase<void>::PerformOffline(const std::shared_ptr<SharedMessage>& req, SharedMessage& resp,
                                       std::int32_t seed) {
    Profile::AssertClient();
    auto scope = RequestScope::Begin(req, seed);
    try {
        Task<void> run = Perform();
        // Checked before GetResult, because a local run has nothing to wait on.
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
    // Reached only after a successful run, once the scope is disposed; a failed run leaves the
    // hash alone.
    if (req && req->PostHash) Profile::current()->setHash(*req->PostHash);
}

void RequestBase<void>::Fail(const std::string& message, std::int32_t id, std::int32_t fileId) {
    (void)id;
    (void)fileId;
    throw AssertionException(message);
}

void RequestBase<void>::Success(const SharedMessage& response) {
    // A request executed offline skips the patch but still completes and notifies.
    if (response.ProfileData && !clientInfo->executedOffline) {
        Profile::clientProfile().ApplyClientPatch(*response.ProfileData);
    }
    state = RequestState::Completed;
    NotifyCompletion();
}

void RequestBase<void>::Failure(std::exception_ptr failure) {
    error = std::move(failure);
    state = RequestState::Error;
    NotifyCompletion();
}

void RequestBase<void>::OnCompleted(std::function<void()> callback) {
    // Later callbacks are chained behind earlier ones and run in registration order.
    if (!continuation) {
        continuation = std::move(callback);
        return;
    }
    continuation = [first = std::move(continuation), second = std::move(callback)] {
        first();
        second();
    };
}

void RequestBase<void>::GetResult() const {
    if (error) std::rethrow_exception(error);
}

void RequestBase<void>::NotifyCompletion() {
    // Emptied before the call, so a callback runs once and may register a new one without losing
    // it.
    auto callback = std::exchange(continuation, nullptr);
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& failure) {
        Logger::Current().LogException(failure);
    }
}

}  // namespace korv
