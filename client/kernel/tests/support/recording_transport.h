#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/network/local/transport_base.h"
#include "shared/framework/core/task.h"

namespace tamrows::client::testing {

// An in-memory transport: records every sent message, completes sends at once (or holds them until
// the test releases them), fails the next send on demand, and hands the test's messages to Receive
// in order. Connect and Close only count and switch the connected flag; a close fails a waiting
// receive with the disconnect error. Held sends may be released on another thread once nothing
// else uses the transport.
class RecordingTransport final : public quarnel::zeph::ITransportBase {
public:
    korv::Task<void> Connect() override;
    korv::Task<void> Send(std::shared_ptr<korv::SharedMessage> message) override;
    korv::Task<std::shared_ptr<korv::SharedMessage>> Receive(korv::CancellationToken cancellation) override;
    korv::Task<void> Close() override;

    bool connected() const override { return isConnected; }
    std::optional<std::string> dataHash() const override { return hashValue; }
    std::optional<std::string> slPackageId() const override { return packageId; }
    std::optional<std::string> geoCountry() const override { return country; }
    std::optional<std::string> statisticsUrl() const override { return std::nullopt; }
    std::optional<std::string> statisticsUrlAuthToken() const override { return std::nullopt; }

    // Queues a message for Receive (completing a waiting receive at once).
    void Push(std::shared_ptr<korv::SharedMessage> message);
    // Completes the held sends, oldest first, on the calling thread.
    void ReleaseSends();
    // The messages sent whose route method is the name.
    std::vector<std::shared_ptr<korv::SharedMessage>> SentWithMethod(const std::string& method) const;

    std::vector<std::shared_ptr<korv::SharedMessage>> sent;
    // Produces the answer to each sent message, queued for Receive (null: no answer).
    std::function<std::shared_ptr<korv::SharedMessage>(const korv::SharedMessage&)> answer;
    // The next send fails with this error (then it is cleared).
    std::exception_ptr failNextSend;
    // Sends complete only through ReleaseSends.
    bool holdSends = false;
    bool isConnected = false;
    std::optional<std::string> packageId = std::string("pkg-1");
    std::optional<std::string> hashValue = std::string("data-1");
    std::optional<std::string> country;
    // The data hash the next connect takes (then it is cleared), as a new package would bring.
    std::optional<std::string> hashOnConnect;
    std::int32_t connects = 0;
    std::int32_t closes = 0;

private:
    std::deque<std::shared_ptr<korv::SharedMessage>> incoming;
    std::shared_ptr<korv::TaskCompletionSource<std::shared_ptr<korv::SharedMessage>>> waiting;
    std::vector<korv::TaskCompletionSource<void>> heldSends;
};

}  // namespace tamrows::client::testing
