#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/message_route.h"
#include "shared/framework/core/shared_message.h"
#include "shared/framework/core/task.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace korv {

class GameItemOrComponent;

// The client's bookkeeping of one request, created with it and owned by it.
struct RequestClient {
    // Id of the message that carried the request (set by the connection when it builds it).
    std::int32_t clientRequestId = 0;
    // Seconds since application start when the message was built.
    double sentTime = 0;
    // The answer of the local run, kept to compare with the server's answer.
    std::shared_ptr<SharedMessage> offlineResponse;
    // The request was run locally first.
    bool executedOffline = false;
};

template <class TResp = void>
class RequestBase;

// The base of every player action sent to the server. Its public fields (described in the derived
// class) are the request body; the members below are never serialized. The object is its own
// awaiter: `co_await request` sends it once (RequestClientExtensions::Run) and resumes with its
// result or rethrows its error. A request that is sent must be owned by a std::shared_ptr (the
// connection keeps it until it is completed). Main thread only; no locks.
template <>
class RequestBase<void> : public std::enable_shared_from_this<RequestBase<void>> {
public:
    // Running is declared but never entered; a request is completed above Running.
    enum class RequestState : std::int32_t { None = 0, InQueue = 1, Running = 2, Completed = 3, Error = 4 };

    RequestBase() : clientInfo(std::make_shared<RequestClient>()) {}
    RequestBase(const RequestBase&) = delete;
    RequestBase& operator=(const RequestBase&) = delete;
    virtual ~RequestBase() = default;

    RequestState state = RequestState::None;
    // Completion callbacks registered by awaiters, in the order they were added.
    std::vector<std::function<void()>> continuation;
    // The failure, once the request failed.
    std::exception_ptr error;
    std::shared_ptr<RequestClient> clientInfo;

    // Appends a callback run once when the request completes (the awaiter protocol).
    virtual void OnCompleted(std::function<void()> callback);
    // The config item or component the request acts on (asked by the rules that decide whether a
    // request may run locally first); the base names none.
    virtual const GameItemOrComponent* GetTarget() const { return nullptr; }
    // Runs the rule in the current request scope. The base answers a task failed with
    // NotSupportedException "This request cannot be handled by the shared logic".
    virtual Task<void> Perform();

    // The route names: the simple name of the request class; the name of the module class it is
    // nested in (none when it is not a module request); the service, "SharedLogic" for every
    // request of the shared logic ("Auth" for the login request, which overrides it).
    virtual std::string name() const;
    virtual std::optional<std::string> module() const { return std::nullopt; }
    virtual std::string service() const { return "SharedLogic"; }
    // The message route of this request for the shared-logic package version; throws
    // ArgumentNullException when the version is missing.
    MessageRoute Route(std::optional<std::string> versionId) const;

    // The server's (or the local run's) answer: applies its patch to the current client profile
    // unless the request was run locally, sets Completed and notifies. A patch that cannot be
    // applied fails the request instead.
    virtual void Success(const SharedMessage& answer);
    virtual bool IsCompleted() const noexcept { return state > RequestState::Running; }

    // The client's local run: AssertClient ("This is not a client thread"); a RequestScope(req,
    // seed) for the run; Perform; the scope's response bytes into resp.Data; and, when Perform
    // succeeded, the current profile's hash set to req.PostHash. Failures pass to the caller. The
    // rule must complete synchronously (InvalidOperationException otherwise).
    void PerformOffline(const std::shared_ptr<SharedMessage>& req, SharedMessage& resp, std::int32_t seed);

    // Raises AssertionException (error type Assert, 2002) with the message: how a rule reports a
    // broken rule. The ids name the config concerned at the call site; the error carries only the
    // message.
    [[noreturn]] static void Fail(const std::string& message, ItemId id = ItemId::None, FileId fileId = FileId::None);

    // Stores the error, sets Error and notifies.
    void Failure(std::exception_ptr failure);
    // Completes the request from an answer: Success when it carries no error, else Failure with a
    // SharedLogicException of the error's type, message and remote stack, and the answer's id.
    void Complete(const SharedMessage& answer);

    // Throws the stored error (the very object Failure received), if any.
    void GetResult() const { ThrowOnError(); }
    void ThrowOnError() const;
    void SetState(RequestState value) noexcept { state = value; }

    // The awaiter protocol of co_await: awaiting sends the request once (Run does nothing unless
    // the state is None) and resumes when it completes; awaiters resume in the order they began
    // to wait.
    bool await_ready();
    bool await_suspend(std::coroutine_handle<> handle);
    void await_resume() const { ThrowOnError(); }

    BOOST_DESCRIBE_CLASS(RequestBase, (), (), (), ())

protected:
    // Takes the callbacks, clears the list and calls each once, in order; a failing one is logged
    // and does not reach the code that completed the request.
    void NotifyCompletion();
};

// A request with a typed response (a Response subclass), read from the answer's body.
template <class TResp>
class RequestBase : public RequestBase<void> {
public:
    // The typed answer, set on success.
    std::shared_ptr<TResp> response;

    // Reads the answer's body into a new TResp (an answer without a body gives a default one), then
    // completes like the base. A body that cannot be read fails the request with the read error.
    void Success(const SharedMessage& answer) override {
        try {
            auto typed = std::make_shared<TResp>();
            if (answer.Data) DeserializeResponse(*answer.Data, *typed);
            response = std::move(typed);
        } catch (...) {
            Failure(std::current_exception());
            return;
        }
        RequestBase<void>::Success(answer);
    }
    // Rethrows the stored error or returns the response.
    std::shared_ptr<TResp> GetResult() const {
        ThrowOnError();
        return response;
    }
    std::shared_ptr<TResp> await_resume() const { return GetResult(); }

    BOOST_DESCRIBE_CLASS(RequestBase, (RequestBase<void>), (), (), ())

private:
    // Defined with the serializer in module_request.h, which every request class includes.
    static void DeserializeResponse(const Bytes& bytes, TResp& target);
};

}  // namespace korv

// Requests are serializable by their public fields; the base's own members are not described.
template <>
struct korv::SerializationTraits<korv::RequestBase<void>> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
