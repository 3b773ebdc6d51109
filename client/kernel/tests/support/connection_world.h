#pragma once

// A fixture that starts a connection over the recording transport with a loaded client profile of
// the counter game.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "client/kernel/connection.h"
#include "client/kernel/speculative_requests.h"
#include "client/kernel/tests/support/counter_module.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/kernel/tests/support/recording_transport.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client::testing {

// The kernel (Base: KernelTest or a fixture built on it) with a connection started over a
// recording transport; Counter::Add runs locally first unless a test changes the policy.
template <class Base>
class ConnectionTestOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        RegisterConnectionWorld();
        transport = std::make_shared<RecordingTransport>();
        SpeculativeRequests::SetPolicy(
            [](const korv::RequestBase<void>& request) { return dynamic_cast<const Counter::Add*>(&request) != nullptr; });
        auto started = Connection::Start(transport);
        connection = started.GetResult();
    }
    void TearDown() override {
        Connection::ResetInstance();
        connection.reset();
        SpeculativeRequests::SetPolicy(nullptr);
        Base::TearDown();
    }

    // Loads the counter profile as the login would and opens the queue as the receive loop does.
    void LoadAndOpen(std::int32_t value = 0, const Status& status = Status()) {
        connection->profile->LoadFromServer(CounterProfile(value, status));
        connection->connectedNormal = true;
    }
    Counter& counter() { return connection->profile->GetModule<Counter>(true); }

    template <class TRequest>
    std::shared_ptr<TRequest> Run(std::int32_t amount = 1) {
        auto request = std::make_shared<TRequest>();
        if constexpr (requires { request->amount; }) request->amount = amount;
        korv::RequestClientExtensions::Run(*request);
        return request;
    }

    // The server's acceptance of a sent message: its id, a server hash and, optionally, a body
    // and a patch.
    static std::shared_ptr<korv::SharedMessage> Accept(const korv::SharedMessage& sent,
                                                       std::shared_ptr<korv::ProfileData> patch = nullptr,
                                                       std::optional<korv::Bytes> body = std::nullopt) {
        auto answer = std::make_shared<korv::SharedMessage>();
        answer->Id = sent.Id;
        answer->PreHash = sent.PreHash;
        answer->PostHash = "server-" + std::to_string(sent.Id);
        answer->ProfileData = std::move(patch);
        answer->Data = std::move(body);
        return answer;
    }

    // What the receive loop does with an answer to the oldest awaited, not locally run request:
    // progress on the issues timer, the block lifted, the answer applied, the queue advanced.
    void Deliver(const korv::SharedMessage& answer) {
        connection->ConnectionProgress();
        connection->receivedResponses += 1;
        ASSERT_FALSE(connection->requestsPendingResponse.empty());
        auto oldest = connection->requestsPendingResponse.front();
        if (connection->requestBlockingQueue == oldest) connection->requestBlockingQueue.reset();
        connection->requestsPendingResponse.erase(connection->requestsPendingResponse.begin());
        connection->ApplyBlockingAnswer(*oldest, answer, 0);
        connection->NextRequest();
    }

    std::shared_ptr<RecordingTransport> transport;
    std::shared_ptr<Connection> connection;
};

using ConnectionTest = ConnectionTestOn<KernelTest>;

}  // namespace tamrows::client::testing
