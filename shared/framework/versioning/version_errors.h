#pragma once

#include <stdexcept>
#include <string>

namespace korv {

// A text that does not have the form of the value asked for (a number, a version label).
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A missing or invalid argument; ParamName() names the argument at fault.
class ArgumentException : public std::invalid_argument {
public:
    ArgumentException(std::string paramName, const std::string& message)
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}

    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

}  // namespace korv
