#include "client/localhost/host_server.h"

#include <string>

#include "client/localhost/detail/session_logger.h"
#include "client/network/local/local_server.h"
#include "client/network/local/local_transport.h"
#include "client/network/stubs/service_locator_stub.h"
#include "shared/runtime/zeph_entry_point.h"

namespace tamrows::client {

using quarnel::zeph::LocalServer;
using quarnel::zeph::LocalTransport;

HostServer::HostServer(std::filesystem::path profiles)
    : profiles(std::move(profiles)),
      services(std::make_shared<quarnel::zeph::ServiceLocatorStub>()),
      log(std::make_shared<detail::SessionLogger>()) {
    // The game's entry point in local-server mode (also its settings: none).
    game = std::make_shared<korv::ZEPHEntryPoint>(services, true, services);
}

std::shared_ptr<quarnel::zeph::ITransportBase> HostServer::CreateTransport() {
    return LocalTransport::CreatePair([game = game, services = services, profiles = profiles, log = log, state = state](
                                          std::shared_ptr<LocalTransport> end) -> korv::Task<void> {
        {
            const std::lock_guard guard(state->lock);
            ++state->started;
            ++state->running;
        }
        std::exception_ptr failure;
        try {
            co_await LocalServer::LocalServerLoop(game, end, profiles, log, services);
        } catch (const std::exception& error) {
            // A failure before the session's loop (the game context's start-up: its configs, its
            // global data) ends the runner; the host ends its run on it at once.
            log->Note(std::string("[LocalServer] The server runner failed: ") + error.what());
            failure = std::current_exception();
        } catch (...) {
            log->Note("[LocalServer] The server runner failed with an unknown error");
            failure = std::current_exception();
        }
        {
            const std::lock_guard guard(state->lock);
            --state->running;
        }
        state->changed.notify_all();
        if (failure) std::rethrow_exception(failure);
    });
}

bool HostServer::WaitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock guard(state->lock);
    return state->changed.wait_for(guard, timeout, [&] { return state->running == 0; });
}

std::int32_t HostServer::sessions() const {
    const std::lock_guard guard(state->lock);
    return state->started;
}

std::optional<std::string> HostServer::FirstError() const { return log->FirstError(); }

}  // namespace tamrows::client
