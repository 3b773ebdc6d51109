/*
 * Hands telemetry events to the one context installed for the process. An event gathers parameters
 * through Put and leaves through Send, which picks the plain or the meta route by isMeta; both
 * routes end in the context's virtual SendEvent. With no context installed, an event is dropped
 * without an error.
 */
#include "shared/profile/telemetry.h"

#include <chrono>

#include "shared/framework/core/system_errors.h"

namespace tamrows {
namespace {

// A function-local static is built on first use, so the slot is ready even for a call made while
// other globals are still being constructed.
std::shared_ptr<TelemetryContext>& InstalledContext() {
    static std::shared_ptr<TelemetryContext> context;
    return context;
}

}  // namespace

std::int64_t TelemetryContext::CurrentTimestamp() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Can be const because it changes the dictionary behind the shared pointer, not the event itself.
TelemetryEvent TelemetryEvent::Put(std::string parameterName, TelemetryValue value) const {
    if (!parameters) throw korv::InvalidOperationException("The telemetry event was not created by an event builder");
    parameters->Set(std::move(parameterName), std::move(value));
    return *this;
}

void TelemetryEvent::Send() const {
    if (!parameters) throw korv::InvalidOperationException("The telemetry event was not created by an event builder");
    if (isMeta) {
        Telemetry::SendMetaEvent(name, parameters);
    } else {
        Telemetry::SendEvent(name, parameters);
    }
}

void Telemetry::SetContext(std::shared_ptr<TelemetryContext> context) { InstalledContext() = std::move(context); }

const std::shared_ptr<TelemetryContext>& Telemetry::context() { return InstalledContext(); }

void Telemetry::SendEvent(const std::string& eventName, std::shared_ptr<quarnel::FreeFormObject> eventDetail) {
    // A copy keeps the context alive should the send replace it.
    if (auto current = InstalledContext()) current->SendEvent(current->dataSource, eventName, std::move(eventDetail));
}

void Telemetry::SendMetaEvent(const std::string& eventName, std::shared_ptr<quarnel::FreeFormObject> eventDetail) {
    if (auto current = InstalledContext()) current->SendMetaEvent(eventName, std::move(eventDetail));
}

}  // namespace tamrows
