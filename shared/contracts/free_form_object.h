#pragma once

#include <string>

namespace boost::json {
class value;
}

// A free-form object carried by a record ("any object" fields such as a telemetry event's
// EventDetail). It knows its JSON form and its log text. Equality of free-form objects is identity
// unless a subclass overrides Equals.
namespace quarnel {

class FreeFormObject {
public:
    virtual ~FreeFormObject() = default;

    // Writes the object's JSON form into out (replacing its content).
    virtual void WriteJson(boost::json::value& out) const = 0;
    // A text for logs.
    virtual std::string ToString() const = 0;
    // Identity by default, like the runtime's objects without their own equality.
    virtual bool Equals(const FreeFormObject& other) const { return this == &other; }
};

}  // namespace quarnel
