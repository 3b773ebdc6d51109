/*
 * Turns failures into typed exceptions and back into plain records. The shorter constructors
 * delegate to the four-argument one, which fills the members and the data dictionary together;
 * Restore reads that dictionary to rebuild an exception. In the other direction SharedError
 * captures a thrown exception through ErrorTypeOf and StackTrace, and the constructor taking a
 * SharedError wraps such a record again.
 */
#include "shared/framework/core/shared_logic_exception.h"

#include <fmt/format.h>

#include "shared/framework/core/shared_error.h"
#include "shared/framework/core/system_errors.h"

namespace korv {
namespace {

// Only an absent message is replaced; an empty one is kept.
std::string MessageOrTypeName(ErrorType type, const std::optional<std::string>& message) {
    return message ? *message : ErrorTypeName(type);
}

}  // namespace

SharedLogicException::SharedLogicException(ErrorType type, const std::optional<std::string>& message,
                                           std::optional<std::string> externalStackTrace, std::int32_t requestId)
    : std::runtime_error(MessageOrTypeName(type, message)),
      errorType_(type),
      requestId_(requestId),
      externalStackTrace_(std::move(externalStackTrace)) {
    data_["errorType"] = static_cast<std::int32_t>(type);
    data_["requestId"] = requestId;
    // Reads the member because the parameter has been moved from. Keys and value kinds must match
    // what Restore looks for.
    data_["externalStackTrace"] =
        externalStackTrace_ ? ExceptionDataValue(*externalStackTrace_) : ExceptionDataValue(std::monostate{});
}

SharedLogicException::SharedLogicException(ErrorType type, const std::optional<std::string>& message)
    : SharedLogicException(type, message, std::nullopt, -1) {}

SharedLogicException::SharedLogicException(const SharedError& error, std::int32_t requestId)
    : SharedLogicException(error.Type, error.Message, error.StackTrace, requestId) {}

SharedLogicException SharedLogicException::Restore(const std::string& message, const ExceptionData& data) {
    ErrorType type = ErrorType::NoError;
    std::int32_t requestId = -1;
    std::optional<std::string> trace;
    // A missing key or a value of another kind keeps the default; std::get on the wrong kind would
    // throw.
    if (auto it = data.find("errorType"); it != data.end() && std::holds_alternative<std::int32_t>(it->second)) {
        type = static_cast<ErrorType>(std::get<std::int32_t>(it->second));
    }
    if (auto it = data.find("requestId"); it != data.end() && std::holds_alternative<std::int32_t>(it->second)) {
        requestId = std::get<std::int32_t>(it->second);
    }
    if (auto it = data.find("externalStackTrace");
        it != data.end() && std::holds_alternative<std::string>(it->second)) {
        trace = std::get<std::string>(it->second);
    }
    return SharedLogicException(type, message, std::move(trace), requestId);
}

// An exception of another family has no dictionary, so it comes back as NoError with request id
// -1; ErrorTypeOf is not consulted. A subclass comes back as a plain SharedLogicException.
SharedLogicException SharedLogicException::Restore(const std::exception& error) {
    const auto* shared = dynamic_cast<const SharedLogicException*>(&error);
    return Restore(error.what(), shared ? shared->Data() : ExceptionData{});
}

std::string SharedLogicException::StackTrace() const {
    if (externalStackTrace_) {
        // Each trip through SharedError adds the marker again, because the text returned here
        // becomes the next external trace.
        return *externalStackTrace_ + "\n--- End of stack trace from server ---\n";
    }
    return std::string();
}

NotReadyException::NotReadyException(Timestamp readyTime)
    : SharedLogicException(ErrorType::NotReady, [readyTime] {
          const std::chrono::sys_seconds time = readyTime.ToDateTime();
          // floor rounds down even before 1970, so the clock part is never negative. 90061 seconds
          // after the epoch give day 1 and 01:01:01, printed as "01/02/1970 01:01:01".
          const auto days = std::chrono::floor<std::chrono::days>(time);
          const std::chrono::year_month_day date(days);
          const std::chrono::hh_mm_ss clock(time - days);
          return fmt::format("Will be ready at {:02}/{:02}/{:04} {:02}:{:02}:{:02}", unsigned(date.month()),
                             unsigned(date.day()), int(date.year()), clock.hours().count(),
                             clock.minutes().count(), clock.seconds().count());
      }()) {}

// A type not tested here, such as a plain std::runtime_error, becomes UnknownException.
ErrorType ErrorTypeOf(const std::exception& error) noexcept {
    if (const auto* shared = dynamic_cast<const SharedLogicException*>(&error)) return shared->errorType();
    if (dynamic_cast<const NullReferenceException*>(&error)) return ErrorType::NullReferenceException;
    if (dynamic_cast<const ArgumentOutOfRangeException*>(&error)) return ErrorType::OutOfBoundsException;
    if (dynamic_cast<const KeyNotFoundException*>(&error)) return ErrorType::KeyNotFoundException;
    return ErrorType::UnknownException;
}

SharedError::SharedError(std::exception_ptr error) : Exception(error) {
    try {
        // Rethrowing gives the handlers below access to the object. A null pointer skips them, and
        // the three fields keep their defaults.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        Type = ErrorTypeOf(caught);
        Message = caught.what();
        const auto* shared = dynamic_cast<const SharedLogicException*>(&caught);
        StackTrace = shared ? shared->StackTrace() : std::string();
    } catch (...) {
        Type = ErrorType::UnknownException;
        Message = "Unknown exception";
        StackTrace = std::string();
    }
}

}  // namespace korv
