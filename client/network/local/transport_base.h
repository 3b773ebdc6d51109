#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shared/framework/core/cancellation.h"
#include "shared/framework/core/shared_message.h"
#include "shared/framework/core/task.h"

// The client transport interface of the shared logic: what the client's connection and the local
// server loop need of a transport that carries whole shared messages.
namespace quarnel::zeph {

// What a transport reports about its connection.
class ITransportProtocol {
public:
    virtual ~ITransportProtocol() = default;
    virtual bool connected() const = 0;
    // The content data hash of the connected package, or none.
    virtual std::optional<std::string> dataHash() const = 0;
    // The id of the connected shared-logic package, or none.
    virtual std::optional<std::string> slPackageId() const = 0;
    // The country the server located the client in, or none.
    virtual std::optional<std::string> geoCountry() const = 0;
};

class ITransportBase : public ITransportProtocol {
public:
    virtual korv::Task<void> Connect() = 0;
    virtual korv::Task<void> Send(std::shared_ptr<korv::SharedMessage> message) = 0;
    // The next message; a lost connection fails with korv::UnexpectedDisconnectException.
    virtual korv::Task<std::shared_ptr<korv::SharedMessage>> Receive(korv::CancellationToken cancellation) = 0;
    virtual korv::Task<void> Close() = 0;
    virtual std::optional<std::string> statisticsUrl() const = 0;
    virtual std::optional<std::string> statisticsUrlAuthToken() const = 0;
};

}  // namespace quarnel::zeph
