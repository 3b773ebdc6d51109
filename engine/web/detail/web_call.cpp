/*
 * Carries one request from sending to its single end. Send checks the address, opens the body and
 * the answer store, and starts the transport, whose answer is posted to the main thread and sorted
 * into a result by Answered. Early failures, aborts and time-outs meet that path in End, which
 * settles the store, records the outcome and completes the operation. Only End moves the result
 * away from Pending, so the first ending wins; Cancel bypasses it and leaves the operation
 * incomplete.
 */
#include "engine/web/detail/web_call.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/require.h"

namespace engine::web::detail {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::shared_ptr<loop::AsyncOp> WebCall::Send(double timeout) {
    core::Require(!Sent(), "WebRequest::Send was called twice; make a new request for each send");
    auto& loop = web_.Loop();
    // Sent() tests this pointer, so a send that fails in the checks below still uses up the
    // request.
    op_ = loop::AsyncOp::Create(loop.queue);
    auto op = op_;
    if (!StartsWithNoCase(request_.url, "http://") && !StartsWithNoCase(request_.url, "https://")) {
        End(WebResult::TransportFailed, 0, "Invalid URI: " + request_.url);
        return op;
    }
    std::shared_ptr<WebBodySource> body;
    std::string error;
    if (bodyFile_) {
        auto file = std::make_shared<FileBody>(*bodyFile_, sent_, error);
        if (!error.empty()) {
            End(WebResult::BodyFailed, 0, std::move(error));
            return op;
        }
        body = std::move(file);
    } else if (bodyBytes_) {
        body = std::make_shared<MemoryBody>(std::move(*bodyBytes_), sent_);
    }
    if (answerFile_) {
        answer_ = std::make_shared<FileAnswer>(*answerFile_, received_, error);
        if (!error.empty()) {
            End(WebResult::BodyFailed, 0, std::move(error));
            return op;
        }
    } else {
        answer_ = std::make_shared<MemoryAnswer>(received_, WebRequest::MaxMemoryBody);
    }
    sentAt_ = loop.clock.realTimeSinceStart;
    timeout_ = timeout;
    web_.Track(shared_from_this());
    // The answer may come from any thread; it is handed to the main thread, where a call that has
    // ended or gone meanwhile ignores it.
    std::weak_ptr<WebCall> weak = weak_from_this();
    // The callback captures the queue and a weak pointer, not `this`. The weak pointer is locked
    // inside the posted function, so the transport's thread neither touches the call nor releases
    // its last reference.
    auto* queue = &loop.queue;
    started_ = true;
    id_ = web_.Transport().Start(request_, std::move(body), answer_, [weak, queue](WebTransportAnswer answer) {
        queue->Post([weak, answer = std::move(answer)]() mutable {
            if (auto call = weak.lock()) call->Answered(std::move(answer));
        });
    });
    return op;
}

void WebCall::Answered(WebTransportAnswer answer) {
    if (result_ != WebResult::Pending) return;
    // A body failure keeps the headers and status that arrived; a transport failure clears them.
    headers_ = std::move(answer.headers);
    switch (answer.failure) {
        case WebTransportAnswer::Failure::Transport:
            headers_.clear();
            return End(WebResult::TransportFailed, 0, std::move(answer.error));
        case WebTransportAnswer::Failure::Body:
            return End(WebResult::BodyFailed, answer.status, std::move(answer.error));
        case WebTransportAnswer::Failure::None:
            break;
    }
    if (answer.status >= 200 && answer.status < 300) return End(WebResult::Succeeded, answer.status, {});
    std::string error = "HTTP " + std::to_string(answer.status);
    if (!answer.reason.empty()) error += " " + answer.reason;
    End(WebResult::StatusFailed, answer.status, std::move(error));
}

void WebCall::End(WebResult result, int status, std::string error) {
    if (result_ != WebResult::Pending) return;
    // Forget and the completion callbacks may release the other owners, so this reference keeps
    // the call alive to the end of the function.
    auto self = shared_from_this();
    if (answer_) {
        if (result == WebResult::Succeeded) {
            // A 200 whose file can't be replaced ends as BodyFailed, with the status still 200 and
            // the reason in `error`.
            if (!answer_->Keep(error)) result = WebResult::BodyFailed;
        }
        // A status failure keeps the error page in memory; nothing else keeps a body.
        if (result == WebResult::StatusFailed || result == WebResult::Succeeded) {
            // The body must be taken before Drop, which clears it.
            body_ = answer_->TakeBody();
        }
        answer_->Drop();
    }
    result_ = result;
    status_ = status;
    error_ = std::move(error);
    web_.Forget(this);
    // Comes last so that callbacks see the final result, status, error and body.
    op_->CompleteNow(error_);
}

void WebCall::Cancel() {
    if (result_ != WebResult::Pending || !started_) return;
    web_.Forget(this);
    web_.Transport().Cancel(id_);
    if (answer_) answer_->Drop();
}

void WebCall::Stop(std::string_view error) {
    if (result_ != WebResult::Pending || !started_) return;
    web_.Transport().Cancel(id_);
    End(WebResult::TransportFailed, 0, std::string(error));
}

void WebCall::CheckTimeout(double now) {
    // Zero or less means no time limit. A call sent at 10.0 with a limit of 1 stops at the first
    // check at or after 11.0.
    if (timeout_ > 0 && now - sentAt_ >= timeout_) Stop(WebRequest::TimeoutError);
}

}  // namespace engine::web::detail
