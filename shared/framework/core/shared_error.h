#pragma once

#include <exception>
#include <optional>
#include <string>

#include "shared/framework/core/error_type.h"

namespace korv {

// The error record carried back in a failed answer.
struct SharedError {
    ErrorType Type = ErrorType::NoError;
    std::optional<std::string> Message;
    std::optional<std::string> StackTrace;
    // The local exception the record was made from (not sent).
    std::exception_ptr Exception;

    // Empty, for deserialization.
    SharedError() = default;
    // From a caught exception: a SharedLogicException gives its error type and combined trace,
    // NullReferenceException 3001, ArgumentOutOfRangeException 3002, KeyNotFoundException 3003,
    // anything else UnknownException 3000.
    explicit SharedError(std::exception_ptr error);
};

// The error type the record of this exception would carry.
ErrorType ErrorTypeOf(const std::exception& error) noexcept;

}  // namespace korv
