#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "shared/framework/core/shared_message.h"
#include "shared/framework/core/task.h"

namespace korv {

// The client's bookkeeping of one request.
struct RequestClient {
    std::int32_t clientRequestId = 0;
    // Seconds.
    double sentTime = 0;
    // The answer of the local run.
    std::shared_ptr<SharedMessage> offlineResponse;
    // The request was run locally first.
    bool executedOffline = false;
};

template <class TResp = void>
class RequestBase;

// The base of every player action sent to the server. Single-threaded: the thread of control of
// its profile.
template <>
class RequestBase<void> {
public:
    enum class RequestState : std::int32_t { None = 0, InQueue = 1, Running = 2, Completed = 3, Error = 4 };

    RequestBase() : clientInfo(std::make_shared<RequestClient>()) {}
    virtual ~RequestBase() = default;

    RequestState state = RequestState::None;
    std::function<void()> continuation;
    std::exception_ptr error;
    std::shared_ptr<RequestClient> clientInfo;

    // The route names: the simple name of the request class, of its module (empty when none) and
    // the name of the library that defines it.
    virtual std::string name() const;
    virtual std::string module() const { return std::string(); }
    virtual std::string service() const { return "SharedLogic"; }

    // Runs the rule. The base fails with NotSupportedException "This request cannot be handled by
    // the shared logic".
    virtual Task<void> Perform();

    // The client's local run: AssertClient; a RequestScope(req, seed) for the run; Perform; the
    // scope's response bytes into resp.Data; and, when Perform succeeded, the current profile's
    // hash set to req.PostHash. Failures pass to the caller. The rule must complete synchronously
    // (InvalidOperationException otherwise).
    void PerformOffline(const std::shared_ptr<SharedMessage>& req, SharedMessage& resp, std::int32_t seed);

    // Raises AssertionException (error type Assert, 2002) with the message; id and fileId are not
    // used.
    [[noreturn]] static void Fail(const std::string& message, std::int32_t id = 0, std::int32_t fileId = 0);

    // The server's answer: applies its patch to the current client profile unless the request was
    // run locally, sets Completed and notifies.
    virtual void Success(const SharedMessage& response);
    // Stores the error, sets Error and notifies.
    void Failure(std::exception_ptr failure);

    void OnCompleted(std::function<void()> callback);
    bool IsCompleted() const noexcept { return state > RequestState::Running; }
    // Rethrows the stored error.
    void GetResult() const;

protected:
    // Takes the continuation, clears it and calls it; a failing one is logged.
    void NotifyCompletion();
};

// A request with a typed response, filled from the answer's bytes.
template <class TResp>
class RequestBase : public RequestBase<void> {
public:
    std::shared_ptr<TResp> response;

    void Success(const SharedMessage& answer) override {
        if (answer.Data) {
            if (!response) response = std::make_shared<TResp>();
            DeserializeResponse(*answer.Data, *response);
        }
        RequestBase<void>::Success(answer);
    }
    // Rethrows the stored error or returns the response.
    std::shared_ptr<TResp> GetResult() const {
        RequestBase<void>::GetResult();
        return response;
    }

private:
    static void DeserializeResponse(const Bytes& bytes, TResp& target);
};

}  // namespace korv
