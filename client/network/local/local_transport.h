#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/network/local/transport_base.h"

namespace quarnel::zeph {

namespace detail {
class SerialWorker;
}

// One end of an in-process pipe between the client's connection and a server loop in the same
// process. Messages cross it encoded as on the network (a TransportMessage holding one
// SharedMessage) and arrive in sending order. The client end is used on the client's thread; the
// server runner runs on a worker thread of its own that the client's Connect starts, and every
// wait of the server end resumes on that thread. A wait of the client end resumes on the thread
// that completes it (the worker), so the client hands it over to its own scheduler.
//
// The client end keeps the server end alive; the server end sees the client end only while
// someone holds it. Dropping the client end closes the server end, so a waiting session ends.
// A reconnect of the client end waits until the previous session's runner has ended (its final
// Close closes the pair, and it may still hold the player's files), so sessions never overlap.
class LocalTransport final : public ITransportBase, public std::enable_shared_from_this<LocalTransport> {
public:
    using ServerRunner = std::function<korv::Task<void>(std::shared_ptr<LocalTransport>)>;
    using Buffer = std::shared_ptr<const std::vector<std::uint8_t>>;

    // A linked pair with a new package id; the server end keeps the runner. Returns the client end.
    static std::shared_ptr<LocalTransport> CreatePair(ServerRunner serverRunner);
    ~LocalTransport() override;

    // Client end: connects the server end (which starts the runner) and itself; completed at once,
    // or, while the previous session's runner still runs, once it has ended (then resumed on that
    // runner's thread). Server end: completed at once when connected, else when the client connects.
    korv::Task<void> Connect() override;
    // Server end: marks it connected, releases a waiting Connect and starts the runner with this
    // end on a new worker thread; a runner that fails is logged ("[LocalTransport] ").
    void ClientConnect();
    // Encodes the message and hands it to the other end; never blocks, never checks the connection.
    korv::Task<void> Send(std::shared_ptr<korv::SharedMessage> message) override;
    // The next message sent to this end. Fails with korv::UnexpectedDisconnectException when this
    // end is not connected or is closed while waiting; a buffer that cannot be decoded fails with
    // the decoder's error. One receiver per end: a new wait replaces a pending one.
    korv::Task<std::shared_ptr<korv::SharedMessage>> Receive(korv::CancellationToken cancellation = {}) override;
    // Disconnects both ends: waits on either fail with the disconnect error, messages not yet
    // received are dropped.
    korv::Task<void> Close() override;

    bool connected() const override;
    std::optional<std::string> dataHash() const override { return std::nullopt; }
    // The pair's package id (a GUID text); the same on both ends.
    std::optional<std::string> slPackageId() const override { return packageId; }
    std::optional<std::string> geoCountry() const override { return std::nullopt; }
    std::optional<std::string> statisticsUrl() const override { return std::nullopt; }
    std::optional<std::string> statisticsUrlAuthToken() const override { return std::nullopt; }

    bool isServer() const noexcept { return server; }

    // Lockstep (client end): while held, what this end sends waits in it until ReleaseSends, so the
    // server works only when the client lets it (between its frames); turning the hold off
    // releases. Any thread.
    void HoldSends(bool hold);
    void ReleaseSends();
    // Client end: whether the server end has nothing left to do: no session started or its
    // runner ended, or the session waits for a message with none queued and its worker runs
    // nothing. Any thread.
    bool ServerIdle() const;

private:
    struct Wait;
    // Keeps construction to CreatePair while letting it use std::make_shared.
    struct Private {};

public:
    // Use CreatePair.
    LocalTransport(Private, bool server, std::string packageId);

private:
    std::shared_ptr<LocalTransport> Other() const;
    // Under this end's lock: completes the pending wait with the buffer, or queues it.
    void Deliver(Buffer buffer);
    // A wait taken out of this end, with the worker it resumes on (the server end's session at the
    // time it was taken; none for the client end, whose waits resume where they are completed).
    struct Taken {
        std::shared_ptr<Wait> wait;
        std::shared_ptr<detail::SerialWorker> worker;
    };
    // Under this end's lock: whether it has nothing to do (see ServerIdle).
    bool IdleLocked() const;
    // Under this end's lock: not connected, queue emptied; returns the pending wait, which the
    // caller fails with Resume once every end it closes is closed.
    [[nodiscard]] Taken Disconnect();
    // Completes a taken wait (nothing when none): on its worker, else here.
    static void Resume(Taken taken, Buffer buffer, std::exception_ptr error);
    // Fails the taken wait with the disconnect error.
    static void ResumeDisconnected(Taken taken);

    // The client end owns the server end; the server end only observes the client end.
    std::shared_ptr<LocalTransport> otherOwned;
    std::weak_ptr<LocalTransport> otherObserved;
    mutable std::mutex lock;
    std::deque<Buffer> readQueue;
    std::shared_ptr<Wait> taskSource;
    bool connected_ = false;
    bool holdSends_ = false;
    std::vector<Buffer> heldSends_;
    const bool server;
    const std::string packageId;
    ServerRunner serverRunner;
    std::shared_ptr<detail::SerialWorker> worker;
    // Server end: completed when the last started runner's thread has finished it; none before the
    // first start.
    std::optional<korv::TaskCompletionSource<void>> runnerEnded;
};

}  // namespace quarnel::zeph
