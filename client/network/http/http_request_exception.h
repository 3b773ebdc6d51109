#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace quarnel::zeph {

// A failed batch request: the message, the HTTP status (0 when there was none) and the error that
// led to it, if any.
class HttpRequestException : public std::runtime_error {
public:
    HttpRequestException(const std::string& message, std::int64_t responseCode,
                         std::exception_ptr innerException = nullptr)
        : std::runtime_error(message), responseCode_(responseCode), inner_(std::move(innerException)) {}

    std::int64_t ResponseCode() const noexcept { return responseCode_; }
    const std::exception_ptr& InnerException() const noexcept { return inner_; }

private:
    std::int64_t responseCode_;
    std::exception_ptr inner_;
};

}  // namespace quarnel::zeph
