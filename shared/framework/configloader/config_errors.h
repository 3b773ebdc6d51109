#pragma once

#include <stdexcept>
#include <string>

#include "shared/framework/serialization/serialization_errors.h"

namespace korv {

// The packed configuration stream ended before its Return opcode, or a length or count read from
// it runs past its end.
class EndOfStreamException : public std::runtime_error {
public:
    explicit EndOfStreamException(const std::string& message = "Unable to read beyond the end of the stream.")
        : std::runtime_error(message) {}
};

// A loaded object is not of the class the caller needs (the root of a packed configuration that is
// not an array of data assets, for example).
class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace korv
