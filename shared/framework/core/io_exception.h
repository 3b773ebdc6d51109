#pragma once

#include <ios>
#include <string>

namespace korv {

// A failed read or write of a file or stream. what() is the message exactly as given: the message of
// a plain std::ios_base::failure ends in the library's own text (": iostream error"), which says
// nothing about what failed. Catching std::ios_base::failure still catches it.
class IOException : public std::ios_base::failure {
public:
    explicit IOException(const std::string& message) : std::ios_base::failure(message), message_(message) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

}  // namespace korv
