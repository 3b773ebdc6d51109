#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shared/framework/core/shared_message.h"
#include "shared/runtime/request_base.h"
#include "shared/runtime/request_sender.h"

namespace korv::testing {

// A connection stand-in: records every request handed to it, answers them on demand, and can run
// them locally first the way the client's connection does. Installs itself as the current sender
// while alive.
class FakeRequestSender final : public IRequestSender, public std::enable_shared_from_this<FakeRequestSender> {
public:
    static std::shared_ptr<FakeRequestSender> Install() {
        auto sender = std::make_shared<FakeRequestSender>();
        IRequestSender::SetCurrent(sender);
        return sender;
    }
    ~FakeRequestSender() override = default;

    void Call(std::shared_ptr<RequestBase<void>> request) override {
        sent.push_back(request);
        if (runLocally) {
            RunLocally(*request);
        } else {
            pending.push_back(std::move(request));
        }
    }

    // Completes the oldest pending request with the answer (Success, or Failure for an error).
    void Answer(const SharedMessage& answer) {
        auto request = std::move(pending.front());
        pending.pop_front();
        request->Complete(answer);
    }

    // Fails every pending request as a lost connection with `reason`, including those sent by the
    // flows the failures resume (at most 1000), so a test world ends the flows waiting for them.
    void FailPending(const std::string& reason) {
        for (int i = 0; !pending.empty() && i < 1000; ++i) {
            SharedMessage lost;
            lost.Error = std::make_shared<SharedError>();
            lost.Error->Type = ErrorType::Disconnected;
            lost.Error->Message = reason;
            Answer(lost);
        }
    }

    // Every request handed over, in order.
    std::vector<std::shared_ptr<RequestBase<void>>> sent;
    // Requests waiting for an answer, oldest first.
    std::deque<std::shared_ptr<RequestBase<void>>> pending;
    // Run each request on the current client profile at once, with this seed.
    bool runLocally = false;
    std::int32_t seed = 17;

private:
    void RunLocally(RequestBase<void>& request) {
        request.clientInfo->executedOffline = true;
        auto message = std::make_shared<SharedMessage>();
        message->GameSessionTime = seed;
        message->PostHash = "local-hash";
        auto answer = std::make_shared<SharedMessage>();
        try {
            request.PerformOffline(message, *answer, seed);
        } catch (...) {
            request.Failure(std::current_exception());
            return;
        }
        request.clientInfo->offlineResponse = answer;
        request.Success(*answer);
    }
};

}  // namespace korv::testing
