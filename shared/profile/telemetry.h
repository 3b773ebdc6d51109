#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "shared/contracts/free_form_object.h"
#include "shared/profile/telemetry_parameters.h"

namespace tamrows {

// The sender of telemetry events installed in the process: the client's telemetry sender, or on
// the backend the server context. Derived classes say where an event goes.
class TelemetryContext {
public:
    explicit TelemetryContext(std::string dataSourceName) : dataSource(std::move(dataSourceName)) {}
    virtual ~TelemetryContext() = default;

    // Sends one event under the given data source.
    virtual void SendEvent(const std::string& dataSource, const std::string& eventName,
                           std::shared_ptr<quarnel::FreeFormObject> eventDetail) = 0;
    // The player detail attached to each event; null in the base.
    virtual std::shared_ptr<quarnel::FreeFormObject> GetCurrentPlayerDetail() { return nullptr; }

    // SendEvent under this context's data source.
    void SendTelemetryEvent(const std::string& eventName, std::shared_ptr<quarnel::FreeFormObject> eventDetail) {
        SendEvent(dataSource, eventName, std::move(eventDetail));
    }
    // SendEvent under the data source "meta".
    void SendMetaEvent(const std::string& eventName, std::shared_ptr<quarnel::FreeFormObject> eventDetail) {
        SendEvent("meta", eventName, std::move(eventDetail));
    }
    // The current UTC wall-clock time in whole milliseconds since the Unix epoch.
    static std::int64_t CurrentTimestamp();

    const std::string dataSource;
};

// The collected parameters of one telemetry event before it is sent. A value type: copies share
// one parameter dictionary, so a parameter added through any copy is seen by all. A default value
// has no dictionary and cannot be sent.
class TelemetryEvent {
public:
    TelemetryEvent() = default;
    TelemetryEvent(std::string eventName, bool meta)
        : parameters(std::make_shared<TelemetryParameters>()), isMeta(meta), name(std::move(eventName)) {}

    // Each stores the value under the name (replacing an earlier one) and returns the event.
    TelemetryEvent P(std::string parameterName, std::string value) const { return Put(std::move(parameterName), std::move(value)); }
    TelemetryEvent P(std::string parameterName, const char* value) const {
        return Put(std::move(parameterName), std::string(value ? value : ""));
    }
    TelemetryEvent P(std::string parameterName, std::int32_t value) const { return Put(std::move(parameterName), value); }
    TelemetryEvent P(std::string parameterName, double value) const { return Put(std::move(parameterName), value); }
    // Any other value type: enumerations as their number, other integers and bools as themselves.
    template <class T>
        requires(std::is_enum_v<T> || std::is_arithmetic_v<T>)
    TelemetryEvent P(std::string parameterName, T value) const {
        if constexpr (std::is_enum_v<T>) {
            return Put(std::move(parameterName), static_cast<std::int64_t>(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            return Put(std::move(parameterName), value);
        } else if constexpr (std::is_floating_point_v<T>) {
            return Put(std::move(parameterName), static_cast<double>(value));
        } else {
            return Put(std::move(parameterName), static_cast<std::int64_t>(value));
        }
    }
    // The value's text form (anything with a ToString() member).
    template <class T>
    TelemetryEvent PJson(std::string parameterName, const T& value) const {
        return Put(std::move(parameterName), value.ToString());
    }

    // A meta event goes through Telemetry::SendMetaEvent, any other through Telemetry::SendEvent.
    // Throws InvalidOperationException on a default value.
    void Send() const;

    std::shared_ptr<TelemetryParameters> parameters;
    bool isMeta = false;
    std::string name;

private:
    TelemetryEvent Put(std::string parameterName, TelemetryValue value) const;
};

// The telemetry facade of the shared logic: forwards events to the installed context; without one
// they are dropped. The context is process-wide; it is installed at start-up, before events flow.
class Telemetry {
public:
    // Installs the context, replacing any earlier one; null removes it.
    static void SetContext(std::shared_ptr<TelemetryContext> context);
    static const std::shared_ptr<TelemetryContext>& context();

    static void SendEvent(const std::string& eventName, std::shared_ptr<quarnel::FreeFormObject> eventDetail);
    static void SendMetaEvent(const std::string& eventName, std::shared_ptr<quarnel::FreeFormObject> eventDetail);
    // A new event with an empty parameter dictionary.
    static TelemetryEvent EventBuilder(std::string name) { return TelemetryEvent(std::move(name), false); }
    static TelemetryEvent MetaEventBuilder(std::string name) { return TelemetryEvent(std::move(name), true); }
};

}  // namespace tamrows
