/*
 * Builds in-process client and server pairs and keeps two separate records of them. The runner
 * behind each pair reports into shared counters and a shared log, which WaitUntilIdle, sessions
 * and FirstError read. In lockstep the client ends are also listed weakly, for ReleaseSends and
 * Idle to walk. The counters and the list have a lock each, and the two are never held together
 * here.
 */
#include "client/localhost/host_server.h"

#include <algorithm>
#include <string>

#include "client/localhost/detail/session_logger.h"
#include "client/localhost/start_mailbox.h"
#include "client/network/local/local_server.h"
#include "client/network/local/local_transport.h"
#include "client/network/stubs/service_locator_stub.h"
#include "shared/runtime/zeph_entry_point.h"

namespace tamrows::client {

using quarnel::zeph::LocalServer;
using quarnel::zeph::LocalTransport;

// The parameter is moved from before the body runs, so the body reads this->profiles.
HostServer::HostServer(std::filesystem::path profiles, bool lockstep)
    : profiles(std::move(profiles)),
      services(std::make_shared<quarnel::zeph::ServiceLocatorStub>()),
      log(std::make_shared<detail::SessionLogger>()),
      lockstep(lockstep) {
    // The game's entry point in local-server mode (also its settings: none).
    game = std::make_shared<korv::ZEPHEntryPoint>(services, true, services);
    // The account-id mapping and the other players' profiles come from this folder.
    quarnel::zeph::ServiceLocatorStub::UseProfileFolder(this->profiles, game);
    // Every player's first mail check finds the start mail.
    RegisterStartMailbox(this->profiles);
}

std::shared_ptr<quarnel::zeph::ITransportBase> HostServer::CreateTransport() {
    // Captures copies and shared pointers but not this, so a runner still going touches nothing of
    // a destroyed HostServer.
    std::shared_ptr<LocalTransport> client = LocalTransport::CreatePair([game = game, services = services, profiles = profiles, log = log, state = state](
                                          std::shared_ptr<LocalTransport> end) -> korv::Task<void> {
        {
            // started only grows while running falls again: two runners of which one has ended
            // give 2 and 1.
            const std::lock_guard guard(state->lock);
            ++state->started;
            ++state->running;
        }
        // Kept until the count below is lowered; leaving early would keep running above zero and
        // make WaitUntilIdle use up its whole timeout.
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
    if (lockstep) {
        // Set before the caller gets the end, so not even its first send slips past the hold.
        client->HoldSends(true);
        const std::lock_guard guard(endsLock);
        std::erase_if(ends, [](const std::weak_ptr<LocalTransport>& end) { return end.expired(); });
        ends.push_back(client);
    }
    return client;
}

// Takes strong references under the lock and returns them, so callers use the ends without holding
// endsLock and none dies during the walk.
std::vector<std::shared_ptr<LocalTransport>> HostServer::LiveEnds() const {
    std::vector<std::shared_ptr<LocalTransport>> live;
    const std::lock_guard guard(endsLock);
    for (const auto& end : ends) {
        if (auto held = end.lock()) live.push_back(std::move(held));
    }
    return live;
}

void HostServer::ReleaseSends() {
    for (const auto& end : LiveEnds()) end->ReleaseSends();
}

// With no live end this is true at once, as all_of is for an empty range.
bool HostServer::Idle() const {
    const auto live = LiveEnds();
    return std::all_of(live.begin(), live.end(), [](const auto& end) { return end->ServerIdle(); });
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
