#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/network/local/transport_base.h"

namespace tamrows::client {

// A development decorator that simulates a slow network: connect, send and close wait sendDelay
// milliseconds before the wrapped transport's operation; every received message waits
// recieveDelay milliseconds after it arrived. Failures of the target pass through unchanged; the
// properties read the target's values directly. Main thread only (the waits are engine-time waits
// of the frame scheduler, and a receive that completes elsewhere is handed to the main thread).
class DelayedTransportProtocol final : public quarnel::zeph::ITransportBase {
public:
    // Waits the given time; the default waits on the frame scheduler's engine-time list.
    using Delay = std::function<korv::Task<void>(std::chrono::milliseconds)>;

    // delay: replaces the wait (tests); none keeps the default.
    DelayedTransportProtocol(std::int32_t sendDelay, std::int32_t recieveDelay,
                             std::shared_ptr<quarnel::zeph::ITransportBase> target, Delay delay = nullptr);

    // The wrapper start-up puts around the transport for the developer setting useFakeRequestDelay
    // (milliseconds, above 0): sends, connects and closes wait a fifth of it (rounded down), every
    // received message the whole of it.
    static std::shared_ptr<DelayedTransportProtocol> ForFakeRequestDelay(std::int32_t useFakeRequestDelay,
                                                                         std::shared_ptr<quarnel::zeph::ITransportBase> target,
                                                                         Delay delay = nullptr);

    // The wrapped transport.
    std::shared_ptr<quarnel::zeph::ITransportBase> target;
    std::int32_t sendDelay = 0;
    std::int32_t recieveDelay = 0;

    korv::Task<void> Connect() override;
    korv::Task<void> Send(std::shared_ptr<korv::SharedMessage> message) override;
    korv::Task<std::shared_ptr<korv::SharedMessage>> Receive(korv::CancellationToken cancellation) override;
    korv::Task<void> Close() override;

    bool connected() const override { return target->connected(); }
    std::optional<std::string> dataHash() const override { return target->dataHash(); }
    std::optional<std::string> slPackageId() const override { return target->slPackageId(); }
    std::optional<std::string> geoCountry() const override { return target->geoCountry(); }
    std::optional<std::string> statisticsUrl() const override { return target->statisticsUrl(); }
    std::optional<std::string> statisticsUrlAuthToken() const override { return target->statisticsUrlAuthToken(); }

    // The default wait: engine seconds on the frame scheduler, resumed on the main thread.
    static korv::Task<void> EngineTimeDelay(std::chrono::milliseconds delay);

private:
    Delay delay_;
};

}  // namespace tamrows::client
