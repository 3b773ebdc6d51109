#pragma once

// A small game for the local server tests: a status module with the login request (service
// "Auth"), a counter with a request that can be told to fail, an authorization that maps the
// login's token through the id-mapper stub, and a running local server over a temporary folder.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/network/local/local_server.h"
#include "client/network/local/local_transport.h"
#include "client/network/local/tests/support/wait.h"
#include "client/network/stubs/id_mapper_stub.h"
#include "client/network/stubs/service_locator_stub.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/runtime/status_module_interface.h"
#include "shared/runtime/zeph_entry_point.h"
#include "shared/framework/serialization/serialization.h"

namespace quarnel::zeph::testing {

class Status : public korv::Module<Status>, public korv::IStatusModule {
public:
    std::int32_t version = 0;
    std::int32_t logins = 0;

    korv::Timestamp GetRealtime() const override { return korv::Timestamp(1000); }
    std::int32_t GetServerVersion() const override { return version; }
    void SetServerVersion(std::int32_t value) override { version = value; }
    void ValidateTime(korv::Timestamp&) override {}
    void Disconnected(korv::Timestamp) override {}
    void ResetLog() override {}
    bool hasBan() const override { return false; }

    // The login; its token names the player.
    struct Login : Request<> {
        std::string token;
        void Process(Status& status) override { ++status.logins; }
        BOOST_DESCRIBE_CLASS(Login, (), (token), (), ())
    };

    BOOST_DESCRIBE_CLASS(Status, (), (version, logins), (), ())
};

class Counter : public korv::Module<Counter> {
public:
    std::int32_t value = 0;

    // Adds the amount, then fails when asked to (the addition is undone with the failure).
    struct Add : Request<> {
        std::int32_t amount = 0;
        bool fail = false;
        void Process(Counter& counter) override {
            counter.value += amount;
            if (fail) korv::RequestBase<>::Fail("Add refused");
        }
        BOOST_DESCRIBE_CLASS(Add, (), (amount, fail), (), ())
    };

    BOOST_DESCRIBE_CLASS(Counter, (), (value), (), ())
};

}  // namespace quarnel::zeph::testing

template <>
struct korv::SerializationTraits<quarnel::zeph::testing::Status> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<quarnel::zeph::testing::Status::Login> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<quarnel::zeph::testing::Counter> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<quarnel::zeph::testing::Counter::Add> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

namespace quarnel::zeph::testing {

inline void RegisterLocalGameTypes(korv::TypeRegistrar& registrar) {
    registrar.Type<korv::RequestBase<void>>("RequestBase", "korv::RequestBase");
    registrar.Type<Status>("Status", "quarnel::zeph::testing::Status");
    registrar.Type<Counter>("Counter", "quarnel::zeph::testing::Counter");
    korv::Serialization::RegisterType<Status>();
    korv::Serialization::RegisterType<Counter>();
    registrar.Type<Status::Login>("Login", "quarnel::zeph::testing::Status::Login")
        .Base<korv::RequestBase<void>>()
        .NestedIn<Status>()
        .MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<Status::Login>();
    registrar.Type<Counter::Add>("Add", "quarnel::zeph::testing::Counter::Add")
        .Base<korv::RequestBase<void>>()
        .NestedIn<Counter>()
        .MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<Counter::Add>();
}

// The login's token, mapped to a player the way local play maps every token: to itself.
class TokenAuthorization final : public korv::IAuthorizationContext {
public:
    korv::Task<korv::AuthorizationData> GetAuthorizationData(std::shared_ptr<korv::SharedMessage> message,
                                                             korv::CancellationToken) override {
        Status::Login login;
        if (message->Data) korv::Serialization::Deserialize(*message->Data, login);
        const auto profile = co_await IdMapperStub().GetProfileByToken("Device", login.token, {});
        korv::AuthorizationData data;
        data.PlayerId = profile.Data->GameProfileId;
        co_return data;
    }
};

class LocalGameLogic final : public korv::SharedLogicBase {
public:
    korv::Task<std::shared_ptr<korv::IAuthorizationContext>> GetAuthorizationContext() override {
        co_return std::make_shared<TokenAuthorization>();
    }
    korv::Task<std::shared_ptr<korv::IPlayerAdminContext>> GetPlayerAdminContext(std::shared_ptr<korv::IPlayerContext>) override {
        co_return nullptr;
    }
    // Counts the initialisations and notes whether the test had sent its log-in by the last one.
    korv::Task<void> Init(std::shared_ptr<korv::IServiceProvider> services) override {
        ++inits;
        initAfterLogin = loginSent.load();
        return korv::SharedLogicBase::Init(std::move(services));
    }
    std::atomic<int> inits{0};
    std::atomic<bool> loginSent{false};
    std::atomic<bool> initAfterLogin{false};
};

// One local server session over an in-process pair; the folder is a fresh temporary one unless given.
class LocalSession {
public:
    // The game context is a new local-server entry point unless given (a later session of one).
    explicit LocalSession(std::filesystem::path folder, std::shared_ptr<korv::ZEPHEntryPoint> game = nullptr)
        : folder(std::move(folder)) {
        auto globals = std::make_shared<korv::ServiceCollection>();
        globals->Add<korv::ILogger>(logger);
        globals->Add<quarnel::pmb::IZEPHMessageSerializer>(std::make_shared<quarnel::pmb::ZEPHMessageSerializerStub>());
        entry = game ? std::move(game) : std::make_shared<korv::ZEPHEntryPoint>(std::make_shared<ServiceLocatorStub>(), true, globals);
        client = LocalTransport::CreatePair([entry = entry, dir = this->folder, log = logger, done = ended](
                                                std::shared_ptr<LocalTransport> server) -> korv::Task<void> {
            co_await LocalServer::LocalServerLoop(entry, server, dir, log, std::make_shared<ServiceLocatorStub>());
            done->set_value();
        });
        client->Connect().GetResult();
    }

    // Sends the command and waits for the answer (or the failure of the receive).
    korv::Task<std::shared_ptr<korv::SharedMessage>> Call(std::shared_ptr<korv::SharedMessage> command) {
        auto answer = client->Receive();
        client->Send(std::move(command)).GetResult();
        WaitFor(answer);
        return answer;
    }
    // True once the session has ended.
    bool Ended() { return endedFuture.wait_for(std::chrono::seconds(10)) == std::future_status::ready; }

    static std::shared_ptr<korv::SharedMessage> LoginCommand(const std::string& token, std::int32_t id = 1) {
        Status::Login login;
        login.token = token;
        return Command("Auth", "Status", "Login", korv::Serialization::Serialize(login), id);
    }
    static std::shared_ptr<korv::SharedMessage> AddCommand(std::int32_t amount, bool fail, std::int32_t id) {
        Counter::Add add;
        add.amount = amount;
        add.fail = fail;
        return Command("SharedLogic", "Counter", "Add", korv::Serialization::Serialize(add), id);
    }
    static std::shared_ptr<korv::SharedMessage> Command(const std::string& service, const std::string& module,
                                                        const std::string& method, korv::Bytes body, std::int32_t id) {
        auto command = std::make_shared<korv::SharedMessage>();
        command->Id = id;
        command->Route = std::make_shared<korv::MessageRoute>("1", service, module, method);
        command->Data = std::move(body);
        command->GameSessionTime = 2000 + id;
        command->PostHash = "h" + std::to_string(id);
        return command;
    }

    std::filesystem::path folder;
    std::shared_ptr<korv::ZEPHEntryPoint> entry;
    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    std::shared_ptr<std::promise<void>> ended = std::make_shared<std::promise<void>>();
    std::future<void> endedFuture = ended->get_future();
    std::shared_ptr<LocalTransport> client;
};

}  // namespace quarnel::zeph::testing
