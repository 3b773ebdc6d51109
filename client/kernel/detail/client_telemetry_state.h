#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "client/kernel/client_telemetry.h"
#include "client/kernel/light_fps_counter.h"
#include "shared/framework/core/event.h"

// The process-wide state of ClientTelemetry and the helpers its sender files share.
namespace tamrows::client::detail::telemetry {

using Detail = quarnel::StringDictionary;
using TimePoint = ClientTelemetry::TimePoint;

struct State {
    ClientTelemetry::Environment env;
    TimePoint startupTime;
    TimePoint focusTime;
    std::optional<TimePoint> lastAdTime;
    std::shared_ptr<TelemetryClient> client;
    // The application closed and its reset took the client away: later reports have nothing to
    // go to and are dropped without an error, unlike reports made before the first Setup.
    bool closed = false;
    std::int32_t activationCounter = 0;
    float lastFunnelEventRealtime = 0;
    std::int32_t reinitNum = 0;
    std::int32_t memoryWarningCount = 0;
    std::int32_t connectionAttemptsCount = 0;
    std::optional<TimePoint> lastAnrSupervisorEvent;
    std::string prevSceneName, currSceneName;
    std::string topScreenName;
    std::deque<TimePoint> bundleLoadStarts, bundleDlStarts, bundleDlCompletes;
    std::int64_t totalSystemMemory = 0;
    std::int64_t lastEngineReservedMemory = 0;
    std::int32_t nonce = 0;
    std::shared_ptr<ClientTelemetryPlayerDetail> currentPlayerDetail = std::make_shared<ClientTelemetryPlayerDetail>();
    std::map<std::string, double> EventsCooldowns;
    // Main thread only, like the scene load that replaces it.
    std::unique_ptr<LightFpsCounter> scenePerformanceCounter;
    // The subscriptions Init and LateInit hold; dropping one ends it.
    korv::Subscription statusChanged, scenesChanged, logCallback, lowMemory, topScreenChanged;
};

// Senders run on the main thread, the log callback and the watchdog on others: the counters are
// read and moved under this lock, which is never held while an event is sent or a line logged.
extern std::mutex stateLock;
extern State state;

// A copy of a state member or an environment member, read under the lock.
template <class T>
T Read(T State::*member) {
    std::lock_guard guard(stateLock);
    return state.*member;
}
template <class T>
T ReadEnv(T ClientTelemetry::Environment::*member) {
    std::lock_guard guard(stateLock);
    return state.env.*member;
}

double SecondsBetween(TimePoint from, TimePoint to);
// The environment's UTC clock, read under the lock.
TimePoint UtcNow();
// The client, read under the lock.
std::shared_ptr<TelemetryClient> Client();
// True when there is a client; otherwise logs the sender's "before client initialization" line.
bool HasClient(const std::string& errorLine);
// The device model, read under the lock.
std::string DeviceName();
// A fresh detail set that starts with "reinitCount".
std::shared_ptr<Detail> WithReinitCount();
// A fresh detail set that starts with "device".
std::shared_ptr<Detail> WithDevice();
// Adds the time info and sends the detail as a normal event.
void SendTimed(const std::string& name, const std::shared_ptr<Detail>& detail);
// Adds the time info, then the ad info, and sends the detail as a normal event.
void SendTimedWithAdInfo(const std::string& name, const std::shared_ptr<Detail>& detail);
// "True" / "False".
const char* BoolText(bool value);
// The first limit bytes of the text.
std::string Cut(const std::string& text, std::size_t limit);
// Appends at to the history, dropping the oldest beyond its length.
void Push(std::deque<TimePoint>& history, TimePoint at);

}  // namespace tamrows::client::detail::telemetry
