#pragma once

#include <stdexcept>
#include <string>

#include "shared/framework/versioning/version_errors.h"

// The platform failure kinds the shared logic raises and tells apart (SharedError maps some of them
// to error types). C++ raises none of them by itself: checked accessors throw them.
namespace korv {

// A required argument was absent. what() is the message; ParamName() names the argument.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName, const std::string& message = "Value cannot be null.")
        : ArgumentException(std::move(paramName), message) {}
};

// An argument outside the accepted range (error type OutOfBoundsException).
class ArgumentOutOfRangeException : public ArgumentException {
public:
    ArgumentOutOfRangeException(std::string paramName, const std::string& message)
        : ArgumentException(std::move(paramName), message) {}
};

// An operation a type does not provide (for example resetting a one-shot enumerator).
class NotImplementedException : public std::logic_error {
public:
    NotImplementedException() : std::logic_error("The method or operation is not implemented.") {}
};

// A call that is not valid in the object's current state.
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// An absent object was used (error type NullReferenceException).
class NullReferenceException : public std::runtime_error {
public:
    explicit NullReferenceException(const std::string& message = "Object reference not set to an instance of an object.")
        : std::runtime_error(message) {}
};

// A key that a map does not hold (error type KeyNotFoundException).
class KeyNotFoundException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// An index outside an array (no error type of its own: it reports as UnknownException).
class IndexOutOfRangeException : public std::out_of_range {
public:
    explicit IndexOutOfRangeException(const std::string& message = "Index was outside the bounds of the array.")
        : std::out_of_range(message) {}
};

}  // namespace korv
