#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/loop/async_op.h"
#include "engine/web/detail/web_bodies.h"
#include "engine/web/web_module.h"
#include "engine/web/web_request.h"
#include "engine/web/web_transport.h"

namespace engine::web::detail {

// The state of one WebRequest, shared with the transport's callback (weakly), so a request
// destroyed in flight is never called back. Main thread, except the counters.
class WebCall : public std::enable_shared_from_this<WebCall> {
public:
    WebCall(WebModule& web, std::string method, std::string url) : web_(web) {
        request_.method = std::move(method);
        request_.url = std::move(url);
    }

    std::shared_ptr<loop::AsyncOp> Send(double timeout);
    // Ends the call with `result` unless it has ended already.
    void End(WebResult result, int status, std::string error);
    // Cancels a call on its way without completing anything (its request is going away).
    void Cancel();
    // Ends a call on its way at once with TransportFailed and `error`, cancelling its transport.
    void Stop(std::string_view error);
    // Stops the call with TimeoutError when its time is up at real time `now`.
    void CheckTimeout(double now);

    WebTransportRequest request_;
    std::optional<std::string> bodyBytes_;
    std::optional<std::filesystem::path> bodyFile_;
    std::optional<std::filesystem::path> answerFile_;

    WebResult result_ = WebResult::Pending;
    int status_ = 0;
    std::string error_;
    std::string body_;
    WebHeaders headers_;
    std::atomic<std::uint64_t> sent_{0};
    std::atomic<std::uint64_t> received_{0};

private:
    void Answered(WebTransportAnswer answer);
    bool Sent() const { return op_ != nullptr; }

    WebModule& web_;
    std::shared_ptr<loop::AsyncOp> op_;
    std::shared_ptr<AnswerStore> answer_;
    WebTransport::Id id_ = 0;
    bool started_ = false;
    double sentAt_ = 0;
    double timeout_ = 0;
};

}  // namespace engine::web::detail
