#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "shared/framework/core/system_errors.h"

namespace quarnel::zeph {

// The kinds of WebSocket failure the transports report.
enum class WebSocketError : std::int32_t {
    Success = 0,
    InvalidMessageType = 1,
    Faulted = 2,
    NativeError = 3,
    NotAWebSocket = 4,
    UnsupportedVersion = 5,
    UnsupportedProtocol = 6,
    HeaderError = 7,
    ConnectionClosedPrematurely = 8,
    InvalidState = 9,
};

// A failure of the WebSocket connection. The client transport base turns the ones raised while
// sending or receiving into UnexpectedDisconnectException.
class WebSocketException : public std::runtime_error {
public:
    WebSocketException(WebSocketError error, const std::string& message)
        : std::runtime_error(message), error_(error) {}

    WebSocketError ErrorCode() const noexcept { return error_; }

private:
    WebSocketError error_;
};

// An operation on an object that was shut down; ObjectName() names its class.
class ObjectDisposedException : public korv::InvalidOperationException {
public:
    explicit ObjectDisposedException(const std::string& objectName)
        : korv::InvalidOperationException("Cannot access a disposed object.\nObject name: '" + objectName + "'."),
          objectName_(objectName) {}

    const std::string& ObjectName() const noexcept { return objectName_; }

private:
    std::string objectName_;
};

}  // namespace quarnel::zeph
