#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/network/websocket/timer_service.h"

namespace quarnel::zeph {

// The network thread shared by the connections of the client: one I/O loop on one worker thread,
// one strand per connection, the TLS settings (peer certificates and host names always verified)
// and the timer service of every time-out. Thread-safe.
class NetworkContext {
public:
    // Runs a completion on the thread that should continue the awaiting flow.
    using Dispatcher = std::function<void(std::function<void()>)>;

    struct Options {
        // The clock of every time-out and back-off wait; none: a timer on the network thread.
        std::shared_ptr<ITimerService> Timers;
        // Where results of network operations are handed over (the client's frame scheduler);
        // none: they complete on the network thread.
        Dispatcher ResumeOn;
    };

    // trustedCertificatesPem: PEM certificates of the authorities this context trusts instead of the
    // system roots (none: the system roots); verification of peer and host name stays on either way.
    // Throws std::invalid_argument when the bundle holds no readable certificate.
    explicit NetworkContext(Options options = {}, std::optional<std::string> trustedCertificatesPem = std::nullopt);
    // Stops the loop and joins the worker thread; called on that thread, it detaches it and the thread
    // frees the internals itself once the loop has returned.
    ~NetworkContext();
    NetworkContext(const NetworkContext&) = delete;
    NetworkContext& operator=(const NetworkContext&) = delete;

    // The process-wide context that transports use when none is given.
    static std::shared_ptr<NetworkContext> Default();

    ITimerService& Timers() const noexcept;
    // Hands the completion to the dispatcher (or runs it at once when there is none).
    void Resume(std::function<void()> completion) const;

    struct Impl;
    // The I/O internals, for the transports' own sources (detail/network_io.h).
    Impl& Internals() const noexcept { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace quarnel::zeph
