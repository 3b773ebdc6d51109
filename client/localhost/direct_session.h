#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "client/localhost/local_script.h"
#include "shared/framework/core/shared_message.h"

namespace quarnel::zeph {
class LocalTransport;
}

namespace tamrows::client {

namespace detail {
class SessionLogger;
}

struct LocalHostOptions;

// The direct path to the local server, without the client kernel: one session over a fresh
// in-process pair, the script's messages numbered, stamped with the wall-clock time plus the
// stored profile's time shift (a test account's Status.timeDiff) and the profile hash chain and
// sent one at a time, each answer awaited. Needs LocalHost::StartUp first. The
// benchmark's baseline and the reference the kernel host is measured against. Any one thread.
class DirectSession {
public:
    // Starts a session of the local server on the profile folder; throws when it does not connect.
    explicit DirectSession(const std::filesystem::path& profiles);
    // Closes the pair and waits for the session to end, so the profile file is settled.
    ~DirectSession();
    DirectSession(const DirectSession&) = delete;
    DirectSession& operator=(const DirectSession&) = delete;

    // Sends the command, stamped with the wall clock moved by timeDiff, and waits for its answer. Throws std::runtime_error ("[LocalHost] ...")
    // when the session ends first (with the server's first logged error) or no answer comes in
    // time; an error answer is returned.
    std::shared_ptr<korv::SharedMessage> Call(const ScriptCommand& command, korv::Duration timeDiff = korv::Duration::Zero);

    // The whole script for the options' player in one session, skipping what does not apply to the
    // stored profile and preparing the commands built from it; after a command that logs in again,
    // a new session starts with the script's login. The number of script commands answered (the
    // logins again not counted). Throws as Call does, and on an error answer.
    static std::int32_t PlayScript(const LocalHostOptions& options);

private:
    std::shared_ptr<detail::SessionLogger> serverLog;
    std::shared_ptr<std::promise<void>> ended;
    std::future<void> endedFuture;
    std::shared_ptr<quarnel::zeph::LocalTransport> client;
    std::int32_t nextId = 1;
    std::optional<std::string> hash;
};

}  // namespace tamrows::client
