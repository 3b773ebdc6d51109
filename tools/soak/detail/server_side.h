#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/framework/core/profile_data.h"
#include "shared/framework/core/shared_error.h"
#include "shared/framework/core/shared_message.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::soak::detail {

// What the server side answered one command: its answer, or the error its handling failed with.
struct ServerReply {
    std::shared_ptr<korv::SharedMessage> answer;
    std::optional<korv::SharedError> error;
};

// The server side of a soak: one player's server profile over the game's entry point in
// local-server mode and the local service stubs, with its own clock. Either in this process
// (sharing its configs, caches, clock and loggers with the client) or in a child process of its own
// over a socket pair, every message in the wire form the transports carry. Main thread.
class ServerSide {
public:
    virtual ~ServerSide() = default;

    // The server's clock for the commands that follow.
    virtual void SetTime(korv::Timestamp now) = 0;
    // A session start: a new server context over `stored` (a new player when null; the server's own
    // stored profile when `again`), the login handled by it. The login's answer, carrying the whole
    // stored profile as the local server's does. Throws std::runtime_error ("[Soak] ...") when the
    // login fails.
    virtual std::shared_ptr<korv::SharedMessage> Login(std::shared_ptr<korv::SharedMessage> login,
                                                       std::shared_ptr<korv::ProfileData> stored, bool again) = 0;
    // The server handles one command of the session.
    virtual ServerReply Handle(std::shared_ptr<korv::SharedMessage> message) = 0;
    // The server's stored profile as of the last command (in a child process: kept here from the
    // modules each answer reports changed).
    virtual const korv::ProfileData& stored() const = 0;
    // The server's stored profile as the server holds it (in a child process: fetched from it).
    virtual korv::ProfileData Whole() = 0;
    // The server profile's hash after the last command.
    virtual std::string hash() const = 0;
    // Every feature-module route registered with the server's shared logic (FeatureModuleRoutes
    // of its process), read when called.
    virtual std::vector<std::string> Routes() = 0;

    // For tests: the server side writes state of its own process that the client must never see,
    // as a server does when its configs are reloaded: the process's cache of expedition items
    // rebuilt, and `line` logged.
    virtual void WriteServerOnlyState(const std::string& line) = 0;
};

// Where the server side runs.
struct ServerPlace {
    // In a child process (the soak program in its server mode) rather than in this process.
    bool childProcess = false;
    // The soak program; empty: DefaultServerProgram().
    std::filesystem::path program;
    // The package folder the child loads (empty: local play's content folder of the build).
    std::filesystem::path contentDirectory;
};

// The server side in this process (the soak's start-up done) or in a child process. The child is
// ended with its server side (and by the system when this process dies); a child that cannot be
// started, exits or fails makes the call that meets it throw std::runtime_error ("[Soak] The server
// process ...").
std::unique_ptr<ServerSide> MakeServerSide(const ServerPlace& place);

// "tamrows_soak" beside the running program when it is there, else the one of the build.
std::filesystem::path DefaultServerProgram();

// The child's side: serves the soak's server commands read from the socket `fd` until it is
// closed, with the soak's start-up from the package folder. Ends this process when `parent` (a
// process id, 0: not checked) is no longer its parent. The exit status: 0 after the parent closed
// the socket, 3 on a failure (written to stderr).
int ServeServerSide(int fd, int parent, const std::filesystem::path& contentDirectory);

}  // namespace tamrows::soak::detail
