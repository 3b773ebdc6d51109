#pragma once

#include <stdexcept>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/framework/serialization/serialization_traits.h"

namespace korv {

// A soft failure of a rule: a synchronous request with a response catches it and marks the
// response failed; everywhere else it fails the request.
class SilentFailureException : public std::runtime_error {
public:
    explicit SilentFailureException(const std::string& message) : std::runtime_error(message) {}
};

// The base of request responses.
class Response {
public:
    virtual ~Response() = default;

    // Set when the rule failed softly.
    bool fail = false;
    bool success() const noexcept { return !fail; }

    // Called before and after the rule; empty in the base.
    virtual void ResponsePreProcess() {}
    virtual void ResponsePostProcess() {}

    // Raises SilentFailureException with the message.
    [[noreturn]] static void SilentFailure(const std::string& message) { throw SilentFailureException(message); }

    BOOST_DESCRIBE_CLASS(Response, (), (fail), (), ())
};

// The response of requests that answer with nothing but the flag.
class VoidResponse : public Response {
    BOOST_DESCRIBE_CLASS(VoidResponse, (Response), (), (), ())
};

}  // namespace korv

template <>
struct korv::SerializationTraits<korv::Response> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
