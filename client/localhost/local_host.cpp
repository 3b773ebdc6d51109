#include "client/localhost/local_host.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>

#include <boost/json.hpp>

#include "client/localhost/json_text.h"
#include "client/localhost/local_script.h"
#include "client/localhost/stderr_logger.h"
#include "client/network/contract/profile_files.h"
#include "client/network/local/local_server.h"
#include "client/network/local/local_transport.h"
#include "client/network/stubs/service_locator_stub.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/extended/build_version.h"
#include "shared/framework/extended/reflection_initialization.h"
#include "shared/framework/extended/request_base.h"
#include "shared/framework/extended/shared_initialization.h"
#include "shared/framework/extended/zeph_entry_point.h"
#include "shared/framework/serialization/object_id.h"
#include "shared/profile/tamrows_shared_logic.h"
#include "shared/startup/shared_logic_registration.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client {

namespace {

using quarnel::zeph::LocalServer;
using quarnel::zeph::LocalTransport;

// How long one answer may take before the host gives up.
constexpr auto kAnswerTimeout = std::chrono::seconds(30);

// The client's reflection start-up: every library of the game in dependency order, one pass.
void ClientReflectionInitialization() {
    RegisterSharedLogic();
    korv::ReflectionInitialization::Initialize();
}

template <class T>
void WaitFor(const korv::Task<T>& task, const char* what) {
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    task.OnCompleted([done] { done->set_value(); });
    if (future.wait_for(kAnswerTimeout) != std::future_status::ready)
        throw std::runtime_error(std::string("[LocalHost] No ") + what + " in time");
}

// The server's logger for one session: passes every entry on to the framework logger and keeps the
// first error, which is what ended the session when it ends early.
class SessionLogger final : public korv::ILogger {
public:
    void Log(std::string_view text) override { korv::Logger::Current().Log(text); }
    void LogWarning(std::string_view text) override { korv::Logger::Current().LogWarning(text); }
    void LogDebug(std::string_view text) override { korv::Logger::Current().LogDebug(text); }
    void LogError(std::string_view text) override {
        Keep(text);
        korv::Logger::Current().LogError(text);
    }
    void LogException(const std::exception& error) override {
        Keep(error.what());
        korv::Logger::Current().LogException(error);
    }
    std::optional<std::string> FirstError() const {
        const std::lock_guard guard(lock);
        return first;
    }

private:
    void Keep(std::string_view text) {
        const std::lock_guard guard(lock);
        if (!first) first = std::string(text);
    }
    mutable std::mutex lock;
    std::optional<std::string> first;
};

// The client side of one session: numbers the commands, stamps them with the game time and the
// profile hash chain, and waits for each answer.
class ClientSession {
public:
    ClientSession(std::shared_ptr<korv::IGameContext> game, const std::filesystem::path& profiles) {
        auto services = std::make_shared<quarnel::zeph::ServiceLocatorStub>();
        client = LocalTransport::CreatePair([game, profiles, services, log = serverLog, done = ended](
                                                std::shared_ptr<LocalTransport> server) -> korv::Task<void> {
            std::exception_ptr failure;
            try {
                co_await LocalServer::LocalServerLoop(game, server, profiles, log, services);
            } catch (...) {
                failure = std::current_exception();
            }
            // Also when preparing or connecting failed, so the host never waits for a dead session.
            done->set_value();
            if (failure) std::rethrow_exception(failure);
        });
        WaitFor(client->Connect(), "connection");
    }
    ~ClientSession() {
        // Closing the pipe ends the session; wait for it so the profile file is settled.
        if (client) (void)client->Close();
        endedFuture.wait_for(kAnswerTimeout);
    }

    std::shared_ptr<korv::SharedMessage> Call(const ScriptCommand& command) {
        auto message = std::make_shared<korv::SharedMessage>();
        message->Id = nextId++;
        message->Route = std::make_shared<korv::MessageRoute>(client->slPackageId(), command.service, command.module,
                                                              command.method);
        message->Data = command.body;
        message->GameSessionTime = static_cast<std::int32_t>(std::time(nullptr));
        // The login starts from the stored profile, whatever its hash; later commands chain on.
        if (!command.login) message->PreHash = hash;
        message->PostHash = korv::ObjectId::GenerateNewId().ToString();

        auto answer = client->Receive();
        client->Send(message).GetResult();
        WaitFor(answer, "answer");
        if (answer.IsFaulted()) {
            try {
                std::rethrow_exception(answer.Exception());
            } catch (const std::exception& error) {
                // The server logs what ended the session just before it ends; report that, not the
                // disconnect the client saw.
                endedFuture.wait_for(kAnswerTimeout);
                throw std::runtime_error("[LocalHost] The session ended before " + command.name + " was answered: " +
                                         serverLog->FirstError().value_or(error.what()));
            }
        }
        auto result = answer.GetResult();
        if (result->IsOk()) hash = message->PostHash;
        return result;
    }

private:
    std::shared_ptr<SessionLogger> serverLog = std::make_shared<SessionLogger>();
    std::shared_ptr<std::promise<void>> ended = std::make_shared<std::promise<void>>();
    std::future<void> endedFuture = ended->get_future();
    std::shared_ptr<LocalTransport> client;
    std::int32_t nextId = 1;
    std::optional<std::string> hash;
};

// The game's entry point in local-server mode over the local services (also its settings: none).
std::shared_ptr<korv::IGameContext> CreateGameContext() {
    auto services = std::make_shared<quarnel::zeph::ServiceLocatorStub>();
    return std::make_shared<korv::ZEPHEntryPoint>(services, true, services);
}

}  // namespace

std::filesystem::path LocalHostOptions::DefaultContentDirectory() { return TAMROWS_CONTENT_DIR; }

void LocalHost::StartUp(const std::filesystem::path& contentDirectory, bool verbose) {
    static std::once_flag once;
    std::call_once(once, [&] {
        // Checked first, so a failed start-up has changed nothing and may be tried again.
        const std::filesystem::path file = contentDirectory / "configs.bin";
        if (!std::filesystem::exists(file))
            throw std::runtime_error("[LocalHost] No configs.bin in the content folder " + contentDirectory.string());
        // Before anything logs: the entry point installs the logger of the local services too.
        auto logger = std::make_shared<StderrLogger>(verbose);
        korv::Logger::SetCurrent(logger);
        quarnel::zeph::ServiceLocatorStub::RegisterStub<StderrLogger, korv::ILogger, StderrLogger>(logger);
        korv::BuildVersion parameters;
        parameters.version = "local";
        korv::BuildVersion::Init(parameters, true);
        ClientReflectionInitialization();
        TamrowsSharedLogic::Instance();
        try {
            korv::SharedLogicBase::Instance()->configs.LoadConfigsFromFile(file);
        } catch (const std::exception& error) {
            throw std::runtime_error("[LocalHost] The configs file " + file.string() + " cannot be loaded: " + error.what());
        }
        korv::SharedInitialization::DispatchInitializationEvent();
    });
}

std::vector<LocalHostStep> LocalHost::Run(const LocalHostOptions& options, std::ostream& out) {
    if (!quarnel::zeph::ProfileFiles::IsValidPlayerId(options.playerId))
        throw std::runtime_error("[LocalHost] The player id \"" + options.playerId + "\" cannot name a profile file: " +
                                 quarnel::zeph::ProfileFiles::PlayerIdRule());
    StartUp(options.contentDirectory, options.verbose);

    const quarnel::zeph::ProfileFiles files(options.profilesDirectory);
    std::vector<LocalHostStep> steps;
    ClientSession session(CreateGameContext(), options.profilesDirectory);
    std::shared_ptr<korv::ProfileData> profile;
    for (const ScriptCommand& command : LocalScript(options.playerId)) {
        boost::json::object block;
        block["step"] = command.name;
        if (command.applies && profile && !command.applies(*profile)) {
            block["skipped"] = "does not apply to the profile as it stands";
            LocalHostStep step{command.name, PrettyJson(block), true};
            out << step.json << "\n" << std::flush;
            steps.push_back(std::move(step));
            continue;
        }
        const auto answer = session.Call(command);
        block["request"] = {{"route", command.service + "/" + command.module + "/" + command.method},
                            {"body", BsonToJsonValue(command.body)}};
        block["answer"] = AnswerToJson(*answer);
        if (answer->IsOk()) {
            profile = files.Load(options.playerId);
            block["profile"] = profile ? ProfileToJson(*profile) : boost::json::value(nullptr);
        }
        LocalHostStep step{command.name, PrettyJson(block)};
        out << step.json << "\n" << std::flush;
        steps.push_back(std::move(step));
        if (!answer->IsOk())
            throw std::runtime_error("[LocalHost] " + command.name + " failed: " +
                                     answer->Error->Message.value_or("no message"));
    }
    return steps;
}

}  // namespace tamrows::client
