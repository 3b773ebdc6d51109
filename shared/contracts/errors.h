#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "shared/framework/core/system_errors.h"

// The error kinds the backend service contracts raise. Each contract derives its own exceptions
// from ApplicationException; the argument errors report bad input to contract helpers.
namespace quarnel {

// A failure of a backend service or its client: a message and, optionally, the error that caused it.
class ApplicationException : public std::runtime_error {
public:
    explicit ApplicationException(const std::string& message, std::exception_ptr inner = nullptr)
        : std::runtime_error(message), inner_(std::move(inner)) {}

    // The error that caused this one; null when there is none.
    const std::exception_ptr& InnerException() const noexcept { return inner_; }

private:
    std::exception_ptr inner_;
};

// A failed call of a backend service client: the HTTP status (when the call got one), the
// service's error code, and the bodies and field errors that the client fills in afterwards.
class ServiceCallException : public ApplicationException {
public:
    ServiceCallException(std::optional<std::int32_t> statusCode, std::optional<std::string> errorCode,
                         const std::string& message, std::exception_ptr inner = nullptr)
        : ApplicationException(message, std::move(inner)),
          statusCode_(statusCode),
          errorCode_(std::move(errorCode)) {}

    // Set at construction only.
    const std::optional<std::int32_t>& StatusCode() const noexcept { return statusCode_; }
    const std::optional<std::string>& ErrorCode() const noexcept { return errorCode_; }

    std::optional<std::string> RequestBody;
    std::optional<std::string> ResponseBody;
    // Field errors reported by the service.
    std::optional<std::map<std::string, std::string>> Errors;
    double Timestamp = 0;
    std::optional<std::string> Version;

private:
    std::optional<std::int32_t> statusCode_;
    std::optional<std::string> errorCode_;
};

// The argument errors are the framework's own, so an error record made from one carries the same
// error type wherever it was raised.
using korv::ArgumentException;
using korv::ArgumentNullException;
using korv::ArgumentOutOfRangeException;

// A text or number that names no member of an enumeration.
class InvalidEnumArgumentException : public ArgumentException {
public:
    explicit InvalidEnumArgumentException(const std::string& message) : ArgumentException("", message) {}
};

}  // namespace quarnel
