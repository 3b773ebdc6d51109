/*
 * Plays the far end of a connection from memory on behalf of a test. Messages reach Receive
 * through `incoming` or, when a receive is already waiting, straight through `waiting`; since
 * Receive empties the queue before it waits, the two are never both filled. Send runs a fixed
 * course of record, fail, answer, then hold.
 */
#include "client/kernel/tests/support/recording_transport.h"

#include <utility>

#include "shared/framework/core/shared_logic_exception.h"

namespace tamrows::client::testing {

korv::Task<void> RecordingTransport::Connect() {
    ++connects;
    isConnected = true;
    if (hashOnConnect) hashValue = std::exchange(hashOnConnect, std::nullopt);
    return korv::Task<void>::Completed();
}

korv::Task<void> RecordingTransport::Send(std::shared_ptr<korv::SharedMessage> message) {
    // Recorded before the failure check, so a send that fails still shows up in `sent`, though it
    // gets no answer.
    sent.push_back(message);
    if (failNextSend) {
        auto failure = std::exchange(failNextSend, nullptr);
        return korv::Task<void>::FromException(failure);
    }
    if (answer) {
        // The answer goes out before Send returns, even when the send itself is then held.
        if (auto reply = answer(*message)) Push(std::move(reply));
    }
    if (!holdSends) return korv::Task<void>::Completed();
    korv::TaskCompletionSource<void> held;
    // ReleaseSends completes the returned task through this stored copy.
    heldSends.push_back(held);
    return held.GetTask();
}

korv::Task<std::shared_ptr<korv::SharedMessage>> RecordingTransport::Receive(korv::CancellationToken) {
    if (!incoming.empty()) {
        auto message = std::move(incoming.front());
        incoming.pop_front();
        return korv::Task<std::shared_ptr<korv::SharedMessage>>::FromResult(std::move(message));
    }
    waiting = std::make_shared<korv::TaskCompletionSource<std::shared_ptr<korv::SharedMessage>>>();
    return waiting->GetTask();
}

korv::Task<void> RecordingTransport::Close() {
    ++closes;
    isConnected = false;
    // Emptied before it is completed, so a continuation that calls Receive at once can store its
    // own source here.
    if (auto pending = std::exchange(waiting, nullptr)) {
        pending->SetException(std::make_exception_ptr(korv::UnexpectedDisconnectException()));
    }
    return korv::Task<void>::Completed();
}

void RecordingTransport::Push(std::shared_ptr<korv::SharedMessage> message) {
    if (auto pending = std::exchange(waiting, nullptr)) {
        pending->SetResult(std::move(message));
        return;
    }
    incoming.push_back(std::move(message));
}

void RecordingTransport::ReleaseSends() {
    auto held = std::exchange(heldSends, {});
    for (auto& send : held) send.SetResult();
}

std::vector<std::shared_ptr<korv::SharedMessage>> RecordingTransport::SentWithMethod(const std::string& method) const {
    std::vector<std::shared_ptr<korv::SharedMessage>> found;
    for (const auto& message : sent) {
        if (message->Route && message->Route->Method == method) found.push_back(message);
    }
    return found;
}

}  // namespace tamrows::client::testing
