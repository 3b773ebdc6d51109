#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/network/local/transport_base.h"
#include "shared/runtime/host_contract.h"

namespace quarnel::zeph {
class LocalTransport;
class ServiceLocatorStub;
}

namespace tamrows::client {

namespace detail {
class SessionLogger;
}

// The local server end of a headless host: every transport the start-up asks for is a new
// in-process pair whose server end runs LocalServer::LocalServerLoop sessions on the profile folder
// (a reconnect of the pair starts another). Counts the sessions and waits for the running ones.
// Any thread.
class HostServer {
public:
    // With `lockstep`, what the client ends send is held until ReleaseSends (see
    // LocalTransport::HoldSends).
    explicit HostServer(std::filesystem::path profiles, bool lockstep = false);
    std::shared_ptr<quarnel::zeph::ITransportBase> CreateTransport();
    // Lockstep: hands what the client ends sent since the last call to their sessions.
    void ReleaseSends();
    // Whether every session waits for the client (or none runs): what was released has been
    // answered. Any thread.
    bool Idle() const;
    // Waits, in real time and at most `timeout`, until no session runs; false when one still does.
    bool WaitUntilIdle(std::chrono::milliseconds timeout);
    std::int32_t sessions() const;
    // The first error a session logged, or the failure of a server runner that ended before its
    // session could log one.
    std::optional<std::string> FirstError() const;

private:
    std::vector<std::shared_ptr<quarnel::zeph::LocalTransport>> LiveEnds() const;

    struct Sessions {
        mutable std::mutex lock;
        std::condition_variable changed;
        std::int32_t started = 0;
        std::int32_t running = 0;
    };
    std::filesystem::path profiles;
    std::shared_ptr<quarnel::zeph::ServiceLocatorStub> services;
    std::shared_ptr<korv::IGameContext> game;
    std::shared_ptr<detail::SessionLogger> log;
    std::shared_ptr<Sessions> state = std::make_shared<Sessions>();
    bool lockstep = false;
    // The client ends made, while someone holds them.
    mutable std::mutex endsLock;
    std::vector<std::weak_ptr<quarnel::zeph::LocalTransport>> ends;
};

}  // namespace tamrows::client
