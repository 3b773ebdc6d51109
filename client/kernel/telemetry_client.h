#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shared/contracts/event_data_models.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/task.h"
#include "shared/profile/telemetry.h"

namespace tamrows::client {

using TelemetryRecord = quarnel::ulmo::client_telemetry::v2::TelemetryEvent;

// The body of one post: {"Events":[...]} with the none-valued properties left out.
struct TelemetryEventsRequest {
    std::vector<TelemetryRecord> Events;
    std::string ToJson() const;
};

// Posts one body; true for a success status (200 to 299), false for another status; throws when
// no answer came. Called on the flush thread.
using TelemetryPost = std::function<korv::Task<bool>(const std::string& url, const std::string& payload,
                                                     const std::pair<std::string, std::string>& header, bool debug)>;

// The client's telemetry context: stamps every event with identities, versions and the player
// detail, keeps the records in one locked queue and posts them from a background thread at most
// once a second, at most 100 at a time; a failed post keeps its events for the next pass. The
// queue holds at most queueBound events: beyond it the oldest are dropped, with one warning.
class TelemetryClient : public TelemetryContext {
public:
    static constexpr std::size_t MaxCountInRequest = 100;
    static constexpr const char* AppNameHeader = "X-App-Name";

    // The flush thread's clock and sleep (tests inject their own).
    struct Clock {
        std::function<std::chrono::system_clock::time_point()> now;
        std::function<void(std::chrono::system_clock::time_point until)> sleepUntil;
        static Clock Real();
    };

    TelemetryClient(std::string appName, TelemetryPost post, Clock clock = Clock::Real(), std::size_t queueBound = 10000);
    // Disposes and waits for the flush thread to end.
    ~TelemetryClient() override;
    TelemetryClient(const TelemetryClient&) = delete;
    TelemetryClient& operator=(const TelemetryClient&) = delete;

    // Stores the player detail; on the first call also the endpoint, the sending predicate and the
    // debug flag, stamps the queued events with clientVersion and starts the flush thread. A second
    // call only replaces the player detail (and warns).
    void Start(std::string endpoint, std::string clientVersion, std::shared_ptr<quarnel::FreeFormObject> playerDetail,
               std::function<bool()> sendingAllowed, bool debugOutput);
    // Builds one record and queues it. Any thread.
    void SendEvent(const std::string& dataSource, const std::string& eventName,
                   std::shared_ptr<quarnel::FreeFormObject> eventDetail) override;
    // Queues the record as it is. Any thread.
    void SendEventRaw(TelemetryRecord record);
    std::shared_ptr<quarnel::FreeFormObject> GetCurrentPlayerDetail() override;
    // The backend's session id and version from the login answer.
    void SetServerParameters(korv::Guid serverSessionId, std::optional<std::string> serverVersion);
    // One flush pass: posts the oldest 100 events; removes them when the post succeeds.
    korv::Task<void> Flush(std::vector<TelemetryRecord>& sent);
    // Starts one pass now on the calling thread without waiting for it.
    void ForceFlush();
    // Logs "[Telemetry] Disposing client" and stops the flush loop at its next check.
    virtual void Dispose();

    std::size_t QueueSize() const;
    std::vector<TelemetryRecord> QueueSnapshot() const;

    const korv::Guid sessionId;
    const std::string AppName;

private:
    void FlushLoop();
    std::string BuildClientVersion() const;

    TelemetryPost post_;
    Clock clock_;
    std::size_t queueBound_;
    mutable std::mutex queueLock_;
    std::vector<TelemetryRecord> Queue;
    bool dropWarned_ = false;
    korv::Guid serverSessionId;
    std::optional<std::string> serverVersion;
    std::string Endpoint;
    std::string clientVersion_;
    std::function<bool()> SendingAllowed = [] { return false; };
    bool DebugOutput = false;
    std::shared_ptr<quarnel::FreeFormObject> playerDetail;
    std::atomic<bool> IsDisposed{false};
    std::thread FlushThread;
};

}  // namespace tamrows::client
