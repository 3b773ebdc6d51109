#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "shared/framework/core/error_type.h"
#include "shared/framework/core/timestamp.h"

namespace korv {

struct SharedError;

// One value of an exception's data dictionary: none, a number or a text.
using ExceptionDataValue = std::variant<std::monostate, std::int32_t, std::string>;
// The data dictionary that travels with an exception ("errorType", "requestId", ...).
using ExceptionData = std::map<std::string, ExceptionDataValue>;

// A failure of the shared logic or of the connection, with its error type. The error type, the
// request id and the other side's stack trace are also kept in Data() under "errorType" (the
// number), "requestId" and "externalStackTrace" (none when absent).
class SharedLogicException : public std::runtime_error {
public:
    // An absent message becomes the name of the error type ("ConcurrentConnection").
    SharedLogicException(ErrorType type, const std::optional<std::string>& message,
                         std::optional<std::string> externalStackTrace, std::int32_t requestId);
    // requestId -1, no external trace.
    SharedLogicException(ErrorType type, const std::optional<std::string>& message = std::nullopt);
    // From an error record received from the other side: its type, message and stack trace.
    SharedLogicException(const SharedError& error, std::int32_t requestId);

    // An exception rebuilt from a message and a data dictionary ("errorType" default 0,
    // "requestId" default -1, "externalStackTrace" default none).
    static SharedLogicException Restore(const std::string& message, const ExceptionData& data);
    // The same from any exception: its what() and, for a SharedLogicException, its data.
    static SharedLogicException Restore(const std::exception& error);

    ErrorType errorType() const noexcept { return errorType_; }
    std::int32_t requestId() const noexcept { return requestId_; }
    const std::optional<std::string>& externalStackTrace() const noexcept { return externalStackTrace_; }
    const ExceptionData& Data() const noexcept { return data_; }

    // The external trace, "\n--- End of stack trace from server ---\n" and the local trace when an
    // external trace exists; else the local trace (empty: C++ exceptions carry none).
    std::string StackTrace() const;

private:
    ErrorType errorType_;
    std::int32_t requestId_;
    std::optional<std::string> externalStackTrace_;
    ExceptionData data_;
};

// The connection was lost (error type Disconnected, message "Disconnected").
class UnexpectedDisconnectException : public SharedLogicException {
public:
    UnexpectedDisconnectException() : SharedLogicException(ErrorType::Disconnected) {}
};

// The session is not logged in (error type NotAuthenticated).
class NotAuthenticatedException : public SharedLogicException {
public:
    NotAuthenticatedException() : SharedLogicException(ErrorType::NotAuthenticated, "Authentication required") {}
};

// Something is not ready before the given time (error type NotReady): "Will be ready at " and the
// UTC time in the form MM/dd/yyyy HH:mm:ss.
class NotReadyException : public SharedLogicException {
public:
    explicit NotReadyException(Timestamp readyTime);
};

// A broken game rule (error type Assert, 2002), raised by RequestBase::Fail.
class AssertionException : public SharedLogicException {
public:
    explicit AssertionException(const std::string& message) : SharedLogicException(ErrorType::Assert, message) {}
};

// A config item id that names no item (error type ItemIdError); "Item not found" by default.
class ItemNotFoundException : public SharedLogicException {
public:
    explicit ItemNotFoundException(const std::optional<std::string>& message = std::nullopt)
        : SharedLogicException(ErrorType::ItemIdError, message ? *message : std::string("Item not found")) {}
};

}  // namespace korv
