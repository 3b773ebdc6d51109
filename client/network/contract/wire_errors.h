#pragma once

#include <stdexcept>
#include <string>

// Failures of the wire layer: compressed frames and FlatBuffers buffers that cannot be read.
namespace quarnel::zeph {

// Compressed data that cannot be decoded: corrupt or truncated codec data, a malformed frame, or
// output beyond the configured size limit.
class CompressionException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A buffer that is not a well-formed message or profile of the wire schema (it fails the
// FlatBuffers verifier), or a record that cannot be written.
class WireFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A name that is not registered (a compressor or serializer looked up by name).
class KeyNotFoundException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// An argument outside the values the operation accepts; ParamName() names the argument.
class ArgumentOutOfRangeException : public std::out_of_range {
public:
    ArgumentOutOfRangeException(std::string paramName, const std::string& message)
        : std::out_of_range(message), paramName_(std::move(paramName)) {}

    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

}  // namespace quarnel::zeph
