#pragma once

#include <stdexcept>
#include <string>

#include "shared/framework/core/system_errors.h"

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

// An operation a name-holder object does not perform: the framework's own failure kind.
using korv::NotImplementedException;

// Unknown names and arguments out of range use the framework's failure kinds, so that an error
// record made from them carries KeyNotFoundException 3003 and OutOfBoundsException 3002.
using korv::ArgumentOutOfRangeException;
using korv::KeyNotFoundException;

}  // namespace quarnel::zeph
