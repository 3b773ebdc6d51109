#pragma once

// A small client game for the connection's tests and benchmark: a counter module with a request
// that adds (the one the tests let run locally first) and one whose rule refuses, registered with
// the profile library's Status module, and a fixture that starts a connection over the recording
// transport with a loaded client profile.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/kernel/connection.h"
#include "client/kernel/speculative_requests.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/kernel/tests/support/recording_transport.h"
#include "shared/framework/extended/module_request.h"
#include "shared/framework/extended/reflection_initialization.h"
#include "shared/framework/extended/request_client_extensions.h"
#include "shared/framework/extended/response.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/registration.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {

struct CounterResponse : korv::Response {
    std::int32_t value = 0;
    BOOST_DESCRIBE_CLASS(CounterResponse, (korv::Response), (value), (), ())
};

class Counter : public korv::Module<Counter> {
public:
    std::int32_t value = 0;

    // Adds amount and answers the new value.
    class Add : public korv::Module<Counter>::Request<CounterResponse> {
    public:
        std::int32_t amount = 1;
        void Process(Counter& counter, CounterResponse& response) override {
            counter.value += amount;
            response.value = counter.value;
        }
        BOOST_DESCRIBE_CLASS(Add, (korv::Module<Counter>::Request<CounterResponse>), (amount), (), ())
    };
    // Changes the counter, then refuses.
    class Refuse : public korv::Module<Counter>::Request<> {
    public:
        void Process(Counter& counter) override {
            counter.value += 100;
            korv::RequestBase<>::Fail("refused");
        }
        BOOST_DESCRIBE_CLASS(Refuse, (korv::Module<Counter>::Request<>), (), (), ())
    };

    BOOST_DESCRIBE_CLASS(Counter, (), (value), (), ())
};

}  // namespace tamrows::client::testing

template <>
struct korv::SerializationTraits<tamrows::client::testing::Counter> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::client::testing::Counter::Add> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::client::testing::Counter::Refuse> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::client::testing::CounterResponse> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

namespace tamrows::client::testing {

inline void RegisterConnectionTestTypes(korv::TypeRegistrar& registrar) {
    registrar.Type<korv::RequestBase<void>>("RequestBase", "korv::RequestBase");
    registrar.Type<Counter>("Counter", "tamrows::client::testing::Counter");
    korv::Serialization::RegisterType<Counter>();
    registrar.Type<Counter::Add>("Add", "tamrows::client::testing::Counter::Add")
        .Base<korv::RequestBase<void>>()
        .NestedIn<Counter>()
        .MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<Counter::Add>();
    registrar.Type<Counter::Refuse>("Refuse", "tamrows::client::testing::Counter::Refuse")
        .Base<korv::RequestBase<void>>()
        .NestedIn<Counter>()
        .MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<Counter::Refuse>();
}

// Registers the profile library and the counter, once per process.
inline void RegisterConnectionWorld() {
    static const bool registered = [] {
        RegisterProfileLibrary();
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.ConnectionTests", {"Korv.Core"},
                                                        RegisterConnectionTestTypes);
        korv::ReflectionInitialization::Initialize();
        return true;
    }();
    (void)registered;
}

// A stored profile of the counter at value and the Status module given.
inline std::shared_ptr<korv::ProfileData> CounterProfile(std::int32_t value, const Status& status = Status()) {
    auto data = std::make_shared<korv::ProfileData>();
    data->Id = "player-1";
    data->Hash = "h0";
    Counter counter;
    counter.value = value;
    data->Set("Counter", korv::Serialization::Serialize(counter));
    data->Set("Status", korv::Serialization::Serialize(status));
    return data;
}

// The kernel with a connection started over a recording transport; Counter::Add runs locally
// first unless a test changes the policy.
class ConnectionTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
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
        KernelTest::TearDown();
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

}  // namespace tamrows::client::testing
