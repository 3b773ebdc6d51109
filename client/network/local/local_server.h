#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "client/network/local/transport_base.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/service_provider.h"
#include "shared/framework/core/task.h"
#include "shared/runtime/host_contract.h"

namespace quarnel::zeph {

// The game server of one player inside the client process, for offline and test play: it runs the
// authoritative shared logic on the server end of a transport (normally the in-process pair) and
// keeps the player's profile in "<playerId>.profile" in a folder between sessions.
//
// A session serves one connection and one player. The first message must be addressed to the
// "Auth" service; its authorization names the player, whose profile is loaded (or created) once.
// A login whose identities lead to several profiles is answered with their list and no player,
// and the session awaits the next login (again addressed to "Auth"), until one names a player.
// Every command is handled in order and answered; after every answer without an error the whole
// profile is written, before the answer leaves, so the file always holds the state after the last
// command that succeeded. The file is replaced atomically (temporary file, flushed, renamed), so a
// crash while writing keeps the previous state. The session holds the player's lock
// (ProfileFiles::Lock) from the login to its end, so one player plays in one session at a time. A command that fails is answered with an error
// alone, and the session ends. Everything runs on the caller's flow (the transport's worker).
class LocalServer {
public:
    static constexpr std::string_view AUTH_SERVICE = "Auth";
    static constexpr std::string_view AUTH_EXPECTED = "Auth request expected";

    // Connects the transport, receives the first message, prepares the context (LocalServerInit) and
    // runs one session from that message. The context is prepared after the first message because
    // the client loads the shared configuration between connecting and logging in. A failure to
    // prepare the context fails the task; the session itself (the first receive included) logs its
    // failures and ends normally.
    static korv::Task<void> LocalServerLoop(std::shared_ptr<korv::IGameContext> gameContext,
                                            std::shared_ptr<ITransportBase> transport,
                                            std::filesystem::path profileDirectory, std::shared_ptr<korv::ILogger> logger,
                                            std::shared_ptr<korv::IServiceProvider> serviceProvider);
    // An initializable context gets Configure and then InitContext (no cancellation); any other is
    // left as it is.
    static korv::Task<void> LocalServerInit(std::shared_ptr<korv::IGameContext> gameContext);
    // One session on a connected transport. When it ends for any reason the transport is closed and
    // the error is logged through the logger (null: the framework logger) with each of its inner
    // errors, outermost first, except disconnects: the client closing the pipe ends it silently.
    // Failures that end it: a first message not addressed to "Auth" (korv::NotSupportedException
    // "Auth request expected", nothing answered); a player id that cannot name a profile file
    // (korv::ArgumentException); a player whose profile another session holds (ProfileInUseException,
    // nothing written); a profile file that cannot be read (ProfileFileException, before the login
    // is answered, the file untouched); a failed login; a command whose handling failed (after its error
    // answer); a folder or file that cannot be written.
    static korv::Task<void> LocalServerLoopInternal(std::shared_ptr<korv::IGameContext> gameContext,
                                                    std::shared_ptr<ITransportBase> transport,
                                                    std::filesystem::path profileDirectory,
                                                    std::shared_ptr<korv::ILogger> logger,
                                                    std::shared_ptr<korv::IServiceProvider> serviceProvider);

private:
    // The session from its first message (received first when null).
    static korv::Task<void> Serve(std::shared_ptr<korv::IGameContext> gameContext, std::shared_ptr<ITransportBase> transport,
                                  std::filesystem::path profileDirectory, std::shared_ptr<korv::ILogger> logger,
                                  std::shared_ptr<korv::IServiceProvider> serviceProvider,
                                  std::shared_ptr<korv::SharedMessage> login);
    // Closes the transport and logs the failure's chain and any failure to close (disconnects left out).
    static korv::Task<void> EndSession(ITransportBase& transport, korv::ILogger* logger, std::exception_ptr failure);
};

}  // namespace quarnel::zeph
