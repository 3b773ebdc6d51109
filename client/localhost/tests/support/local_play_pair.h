#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "client/kernel/connection.h"
#include "client/kernel/main_thread_queue.h"
#include "client/network/local/local_server.h"
#include "client/network/local/local_transport.h"
#include "client/network/stubs/service_locator_stub.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/zeph_entry_point.h"

namespace tamrows::client::testing {

// The local server on the game's shared logic (LocalHost::StartUp first) at the server end of a
// fresh in-process pair, on a fresh temporary profile folder (removed with the object). The
// framework logger is `logger` again once the entry point has installed the services' own.
class LocalPlayPair {
public:
    LocalPlayPair(const std::string& folderPrefix, std::shared_ptr<korv::ILogger> logger)
        : folder(std::filesystem::temp_directory_path() / (folderPrefix + std::to_string(std::random_device()()))) {
        auto services = std::make_shared<quarnel::zeph::ServiceLocatorStub>();
        auto game = std::make_shared<korv::ZEPHEntryPoint>(services, true, services);
        korv::Logger::SetCurrent(std::move(logger));
        transport = quarnel::zeph::LocalTransport::CreatePair(
            [game, services, profiles = folder, done = ended_](std::shared_ptr<quarnel::zeph::LocalTransport> server) -> korv::Task<void> {
                co_await quarnel::zeph::LocalServer::LocalServerLoop(game, server, profiles, nullptr, services);
                done->set_value();
            });
    }
    ~LocalPlayPair() { std::filesystem::remove_all(folder); }
    LocalPlayPair(const LocalPlayPair&) = delete;
    LocalPlayPair& operator=(const LocalPlayPair&) = delete;

    // Closes the client's connection when there is one (running `frame` until it is closed),
    // waits at most ten seconds for the server's session to end, and drops the connection.
    void CloseClient(std::shared_ptr<Connection>& connection, const std::function<void()>& frame);

    std::filesystem::path folder;
    // The client end.
    std::shared_ptr<quarnel::zeph::LocalTransport> transport;

private:
    std::shared_ptr<std::promise<void>> ended_ = std::make_shared<std::promise<void>>();
};

// Runs `frame` and the main-thread queue the pair's worker posts to until `done` holds, for at
// most about ten seconds of waiting; whether it came to hold.
template <class Done>
bool PumpLocalPlayUntil(const std::function<void()>& frame, Done&& done) {
    for (int i = 0; i < 10'000; ++i) {
        MainThreadQueue::Shared()->Drain();
        frame();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Starts a connection on the pair's client end, logs in and starts its request loop, each step
// run with `pump` (frames until its condition holds; false when it never did). The logged-in
// connection, or null when a step did not finish; a refused login throws.
inline std::shared_ptr<Connection> LogInOverPair(LocalPlayPair& pair, const std::function<bool(const std::function<bool()>&)>& pump) {
    auto started = Connection::Start(pair.transport);
    if (!pump([&] { return started.IsCompleted(); })) return nullptr;
    std::shared_ptr<Connection> connection = started.GetResult();
    auto login = connection->SendAuthRequest();
    if (!pump([&] { return login.IsCompleted(); })) return nullptr;
    login.GetResult();
    connection->StartRequestLoop();
    if (!pump([&] { return connection->connectedNormal; })) return nullptr;
    return connection;
}

inline void LocalPlayPair::CloseClient(std::shared_ptr<Connection>& connection, const std::function<void()>& frame) {
    if (connection) {
        auto closed = connection->Close();
        PumpLocalPlayUntil(frame, [&] { return closed.IsCompleted(); });
        ended_->get_future().wait_for(std::chrono::seconds(10));
    }
    Connection::ResetInstance();
    connection.reset();
}

}  // namespace tamrows::client::testing
