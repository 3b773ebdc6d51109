#pragma once

#include <stdexcept>
#include <string>

namespace korv {

// Raised for stored BSON that cannot be read as asked: a corrupt or oversized document, too deep a
// nesting, or a stored value of the wrong BSON type for the member being read. Also raised when a
// value cannot be written (too deep a nesting, a top-level value that is not a document).
class SerializationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised for a type or a use the serializer does not support (more than 64 persisted members, an
// object written through the serializer of one of its base classes, a type with no serializer).
class NotSupportedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace korv
