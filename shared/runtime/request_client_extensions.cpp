/*
 * Holds the one process-wide request sender and hands requests over to it. Once a request is
 * queued, a missing or throwing sender completes it with an error, so its awaiters are not left
 * waiting.
 */
#include "shared/runtime/request_client_extensions.h"

#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/request_sender.h"

namespace korv {
namespace {

std::shared_ptr<IRequestSender>& CurrentSender() {
    static std::shared_ptr<IRequestSender> sender;
    return sender;
}

}  // namespace

std::shared_ptr<IRequestSender> IRequestSender::Current() noexcept { return CurrentSender(); }

void IRequestSender::SetCurrent(std::shared_ptr<IRequestSender> sender) noexcept { CurrentSender() = std::move(sender); }

void RequestClientExtensions::Run(RequestBase<void>& request) {
    if (request.state != RequestBase<void>::RequestState::None) return;
    // Empty when no shared_ptr owns the request; the throw then leaves the state at None.
    std::shared_ptr<RequestBase<void>> owned = request.weak_from_this().lock();
    if (!owned) {
        throw InvalidOperationException("A request must be owned by a std::shared_ptr (std::make_shared) to be sent");
    }
    // Set before Call, so awaiting again during the call does not send twice and a state set by an
    // immediate answer is not overwritten.
    request.SetState(RequestBase<void>::RequestState::InQueue);
    const std::shared_ptr<IRequestSender> sender = IRequestSender::Current();
    if (!sender) {
        request.Failure(std::make_exception_ptr(
            SharedLogicException(ErrorType::NoConnection, std::string("There is no connection to send the request"))));
        return;
    }
    try {
        sender->Call(std::move(owned));
    } catch (...) {
        // A sender that throws has not taken the request; no one else would ever complete it.
        if (!request.IsCompleted()) request.Failure(std::current_exception());
    }
}

}  // namespace korv
