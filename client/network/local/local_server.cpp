#include "client/network/local/local_server.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <random>
#include <string>

#include "client/network/contract/profile_files.h"
#include "shared/contracts/errors.h"
#include "shared/framework/core/run_seed.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/server_profile.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace quarnel::zeph {
namespace {

bool IsDisconnect(const std::exception& error) {
    const auto* shared = dynamic_cast<const korv::SharedLogicException*>(&error);
    return shared && shared->errorType() == korv::ErrorType::Disconnected;
}

// The error that caused this one, or null.
std::exception_ptr InnerError(const std::exception& error) {
    if (const auto* nested = dynamic_cast<const std::nested_exception*>(&error)) return nested->nested_ptr();
    if (const auto* application = dynamic_cast<const ApplicationException*>(&error)) return application->InnerException();
    if (const auto* load = dynamic_cast<const korv::ProfileLoadException*>(&error)) return load->InnerException();
    return nullptr;
}

// Logs the error and its inner errors, outermost first, leaving out disconnects.
void LogErrorChain(korv::ILogger& logger, std::exception_ptr error) {
    while (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            if (!IsDisconnect(failure)) logger.LogException(failure);
            error = InnerError(failure);
        } catch (...) {
            logger.LogError("[LocalServer] The session ended with an unknown error");
            error = nullptr;
        }
    }
}

[[noreturn]] void RethrowAnswerError(const korv::SharedError& error) {
    if (error.Exception) std::rethrow_exception(error.Exception);
    throw korv::SharedLogicException(error, -1);
}

bool IsAuthRequest(const korv::SharedMessage* message) {
    return message && message->Route && message->Route->Service && *message->Route->Service == LocalServer::AUTH_SERVICE;
}

// Numbers for the seed argument of Handle; the server profile seeds each command from its own
// game-session time, so these only fill the argument (from the run's seed when it has one).
class SeedSource {
public:
    SeedSource() : engine(korv::RunSeed::Next()) {}
    std::int32_t Next() { return draw(engine); }

private:
    std::mt19937 engine;
    std::uniform_int_distribution<std::int32_t> draw{0, std::numeric_limits<std::int32_t>::max()};
};

// Refuses a stored profile whose modules the client could not read from the login's answer: the
// session ends before anything is served or saved, naming the file and the module.
void RequireReadableModules(const std::filesystem::path& path, const korv::ProfileData& profile) {
    try {
        korv::ServerProfile::RequireReadableModules(profile);
    } catch (const korv::ProfileLoadException& error) {
        std::string cause = "an unknown error";
        try {
            if (error.InnerException()) std::rethrow_exception(error.InnerException());
        } catch (const std::exception& inner) {
            cause = inner.what();
        } catch (...) {
        }
        throw ProfileFileException(path, "its module " + error.ModuleName() + " cannot be read: " + cause);
    }
}

}  // namespace

korv::Task<void> LocalServer::LocalServerLoop(std::shared_ptr<korv::IGameContext> gameContext,
                                              std::shared_ptr<ITransportBase> transport, std::filesystem::path profileDirectory,
                                              std::shared_ptr<korv::ILogger> logger,
                                              std::shared_ptr<korv::IServiceProvider> serviceProvider) {
    co_await transport->Connect();
    // The context is prepared once the log-in has come: in this process the game context works on
    // the client's shared-logic object, whose configuration the client loads after connecting and
    // before it logs in. Prepared at once, it read (and rebuilt) that object on this thread while
    // the client thread was still loading it.
    std::shared_ptr<korv::SharedMessage> login;
    std::exception_ptr failure;
    try {
        login = co_await transport->Receive(korv::CancellationToken::None());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await EndSession(*transport, logger.get(), failure);
        co_return;
    }
    co_await LocalServerInit(gameContext);
    co_await Serve(std::move(gameContext), std::move(transport), std::move(profileDirectory), std::move(logger),
                   std::move(serviceProvider), std::move(login));
}

korv::Task<void> LocalServer::LocalServerInit(std::shared_ptr<korv::IGameContext> gameContext) {
    if (auto* initializable = dynamic_cast<korv::IInitializableContext*>(gameContext.get())) {
        co_await initializable->Configure(korv::CancellationToken::None());
        co_await initializable->InitContext(korv::CancellationToken::None());
    }
}

korv::Task<void> LocalServer::LocalServerLoopInternal(std::shared_ptr<korv::IGameContext> gameContext,
                                                      std::shared_ptr<ITransportBase> transport,
                                                      std::filesystem::path profileDirectory,
                                                      std::shared_ptr<korv::ILogger> logger,
                                                      std::shared_ptr<korv::IServiceProvider> serviceProvider) {
    return Serve(std::move(gameContext), std::move(transport), std::move(profileDirectory), std::move(logger),
                 std::move(serviceProvider), nullptr);
}

korv::Task<void> LocalServer::EndSession(ITransportBase& transport, korv::ILogger* logger, std::exception_ptr failure) {
    std::exception_ptr closeFailure;
    try {
        co_await transport.Close();
    } catch (...) {
        closeFailure = std::current_exception();
    }
    korv::ILogger& log = logger ? *logger : korv::Logger::Current();
    LogErrorChain(log, failure);
    LogErrorChain(log, closeFailure);
}

korv::Task<void> LocalServer::Serve(std::shared_ptr<korv::IGameContext> gameContext, std::shared_ptr<ITransportBase> transport,
                                    std::filesystem::path profileDirectory, std::shared_ptr<korv::ILogger> logger,
                                    std::shared_ptr<korv::IServiceProvider> serviceProvider,
                                    std::shared_ptr<korv::SharedMessage> login) {
    std::exception_ptr failure;
    try {
        std::filesystem::create_directories(profileDirectory);
        if (!login) login = co_await transport->Receive(korv::CancellationToken::None());
        if (!IsAuthRequest(login.get())) throw korv::NotSupportedException(std::string(AUTH_EXPECTED));

        std::shared_ptr<korv::IAuthorizationContext> authorization = co_await gameContext->GetAuthorizationContext();
        if (!authorization) throw korv::NullReferenceException();
        korv::AuthorizationData data = co_await authorization->GetAuthorizationData(login, korv::CancellationToken::None());
        // Identities that lead to several profiles get the list without a player; the client
        // picks one and logs in again on the same connection.
        while (!data.PlayerId && data.ResponseMessage) {
            co_await transport->Send(data.ResponseMessage);
            login = co_await transport->Receive(korv::CancellationToken::None());
            if (!IsAuthRequest(login.get())) throw korv::NotSupportedException(std::string(AUTH_EXPECTED));
            data = co_await authorization->GetAuthorizationData(login, korv::CancellationToken::None());
        }
        const std::string playerId = data.PlayerId.value_or(std::string());

        // The id comes from the login: only an id that names a file inside the folder is accepted.
        const ProfileFiles files(profileDirectory);
        // Held for the whole session: a second session of the player fails here and writes nothing.
        const ProfileFiles::SessionLock lock = files.Lock(playerId);
        std::shared_ptr<korv::ProfileData> profile = files.Load(playerId);
        if (profile) RequireReadableModules(files.GetPath(playerId), *profile);
        if (!profile) profile = std::make_shared<korv::ProfileData>();
        profile->Id = playerId;

        std::shared_ptr<korv::IPlayerContext> player = co_await gameContext->GetPlayerContext(profile, nullptr, serviceProvider);
        if (!player) throw korv::NullReferenceException();
        SeedSource seeds;
        const korv::SharedLogicResult loginResult = co_await player->Handle(login, seeds.Next());
        std::shared_ptr<korv::SharedMessage> response = loginResult.Message();
        if (!response) throw korv::NullReferenceException();
        response->ProfileData = profile;

        for (;;) {
            if (response->IsOk()) files.Save(*profile);
            co_await transport->Send(response);
            if (!response->IsOk()) {
                co_await transport->Close();
                RethrowAnswerError(*response->Error);
            }
            std::shared_ptr<korv::SharedMessage> command = co_await transport->Receive(korv::CancellationToken::None());
            try {
                const korv::SharedLogicResult result = co_await player->Handle(command, seeds.Next());
                response = result.Message();
                if (!response) throw korv::NullReferenceException();
            } catch (...) {
                response = std::make_shared<korv::SharedMessage>();
                response->Error = std::make_shared<korv::SharedError>(std::current_exception());
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    co_await EndSession(*transport, logger.get(), failure);
}

}  // namespace quarnel::zeph
