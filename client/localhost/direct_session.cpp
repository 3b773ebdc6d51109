#include "client/localhost/direct_session.h"

#include <chrono>
#include <memory>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "client/localhost/content_global_data.h"
#include "client/localhost/detail/session_logger.h"
#include "client/localhost/host_services.h"
#include "client/localhost/start_mailbox.h"
#include "client/localhost/stderr_logger.h"
#include "client/localhost/local_host.h"
#include "client/network/contract/profile_files.h"
#include "client/network/local/local_server.h"
#include "client/network/local/local_transport.h"
#include "client/network/stubs/service_locator_stub.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/shared_initialization.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/runtime/zeph_entry_point.h"
#include "shared/framework/serialization/object_id.h"
#include "shared/profile/tamrows_shared_logic.h"
#include "shared/startup/shared_logic_registration.h"

namespace tamrows::client {

namespace {

using quarnel::zeph::LocalServer;
using quarnel::zeph::LocalTransport;

// How long one answer may take before the session gives up.
constexpr auto kAnswerTimeout = std::chrono::seconds(30);

template <class T>
void WaitFor(const korv::Task<T>& task, const char* what) {
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    task.OnCompleted([done] { done->set_value(); });
    if (future.wait_for(kAnswerTimeout) != std::future_status::ready)
        throw std::runtime_error(std::string("[LocalHost] No ") + what + " in time");
}

}  // namespace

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
        RegisterSharedLogic();
        RegisterTutorialConfigTypes();
        korv::ReflectionInitialization::Initialize();
        TamrowsSharedLogic::Instance();
        RegisterContentGlobalData(contentDirectory);
        LoadLocalConfigs(file);
        korv::SharedInitialization::DispatchInitializationEvent();
    });
}

DirectSession::DirectSession(const std::filesystem::path& profiles)
    : serverLog(std::make_shared<detail::SessionLogger>()),
      ended(std::make_shared<std::promise<void>>()),
      endedFuture(ended->get_future()) {
    // The game's entry point in local-server mode over the local services.
    auto services = std::make_shared<quarnel::zeph::ServiceLocatorStub>();
    std::shared_ptr<korv::IGameContext> game = std::make_shared<korv::ZEPHEntryPoint>(services, true, services);
    quarnel::zeph::ServiceLocatorStub::UseProfileFolder(profiles, game);
    RegisterStartMailbox(profiles);
    client = LocalTransport::CreatePair([game, profiles, services, log = serverLog, done = ended](
                                            std::shared_ptr<LocalTransport> server) -> korv::Task<void> {
        std::exception_ptr failure;
        try {
            co_await LocalServer::LocalServerLoop(game, server, profiles, log, services);
        } catch (...) {
            failure = std::current_exception();
        }
        // Also when preparing or connecting failed, so nobody waits for a dead session.
        done->set_value();
        if (failure) std::rethrow_exception(failure);
    });
    WaitFor(client->Connect(), "connection");
}

DirectSession::~DirectSession() {
    if (client) (void)client->Close();
    endedFuture.wait_for(kAnswerTimeout);
}

std::shared_ptr<korv::SharedMessage> DirectSession::Call(const ScriptCommand& command, korv::Duration timeDiff) {
    auto message = std::make_shared<korv::SharedMessage>();
    message->Id = nextId++;
    message->Route = std::make_shared<korv::MessageRoute>(client->slPackageId(), command.service, command.module,
                                                          command.method);
    message->Data = command.body;
    // A test account's requests run at its own time: the server takes their time as stamped.
    message->GameSessionTime = korv::WrapAdd(static_cast<std::int32_t>(std::time(nullptr)), timeDiff.value);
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

std::int32_t DirectSession::PlayScript(const LocalHostOptions& options) {
    const quarnel::zeph::ProfileFiles files(options.profilesDirectory);
    auto session = std::make_unique<DirectSession>(options.profilesDirectory);
    std::shared_ptr<korv::ProfileData> profile;
    std::int32_t answered = 0;
    const std::vector<ScriptCommand> script = LocalScript(options.playerId);
    const auto call = [&](const ScriptCommand& command) {
        const auto answer = session->Call(command, StoredTimeDiff(profile.get()));
        if (!answer->IsOk())
            throw std::runtime_error("[LocalHost] " + command.name + " failed: " + answer->Error->Message.value_or("no message"));
        profile = files.Load(options.playerId);
    };
    for (ScriptCommand command : script) {
        if (command.applies && profile && !command.applies(*profile)) continue;
        if (command.prepare && profile) command.prepare(command, *profile);
        call(command);
        ++answered;
        if (command.relogin) {
            // A new session, whose first command is the script's login (not a command of its own).
            session.reset();
            session = std::make_unique<DirectSession>(options.profilesDirectory);
            for (const ScriptCommand& login : script) {
                if (login.login) call(login);
            }
        }
    }
    return answered;
}

}  // namespace tamrows::client
