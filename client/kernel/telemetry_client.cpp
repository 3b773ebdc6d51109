/*
 * Collects telemetry events in a queue and posts them in batches from a thread of its own.
 * SendEvent stamps a record and queues it, and FlushLoop wakes about once a second and runs Flush
 * when sending is allowed. Until Start is called no thread runs, so events wait in the queue,
 * within its bound. The queue, the stamped values and the settings from Start are shared between
 * threads under queueLock_.
 */
#include "client/kernel/telemetry_client.h"

#include <boost/json.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <future>

#include "shared/contracts/event_data_json.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

std::string TelemetryEventsRequest::ToJson() const {
    boost::json::array events;
    for (const auto& event : Events) events.push_back(quarnel::ulmo::ToJson(event));
    return boost::json::serialize(boost::json::object{{"Events", std::move(events)}});
}

TelemetryClient::Clock TelemetryClient::Clock::Real() {
    return {[] { return std::chrono::system_clock::now(); }, [](std::chrono::system_clock::time_point until) { std::this_thread::sleep_until(until); }};
}

// The bound is raised to at least 1: with 0, SendEventRaw would compute an erase count one larger
// than the queue.
TelemetryClient::TelemetryClient(std::string appName, TelemetryPost post, Clock clock, std::size_t queueBound)
    : TelemetryContext("client_telemetry"),
      sessionId(korv::Guid::NewGuid()),
      AppName(std::move(appName)),
      post_(std::move(post)),
      clock_(std::move(clock)),
      queueBound_(std::max<std::size_t>(queueBound, 1)),
      clientVersion_(korv::BuildVersion::fullVersion) {}

TelemetryClient::~TelemetryClient() {
    // The flag must be set before the join, or the loop would never end. The join can last for the
    // rest of a sleep or a running post; destroying a thread that is still joinable would
    // terminate the program.
    IsDisposed = true;
    if (FlushThread.joinable()) FlushThread.join();
}

void TelemetryClient::Start(std::string endpoint, std::string clientVersion, std::shared_ptr<quarnel::FreeFormObject> detail,
                            std::function<bool()> sendingAllowed, bool debugOutput) {
    std::lock_guard lock(queueLock_);
    playerDetail = std::move(detail);
    // A joinable thread is the mark of an earlier Start, and it stays so after Dispose.
    if (FlushThread.joinable()) {
        korv::Logger::Current().LogWarning("[Telemetry] Trying to Start telemetry client that is already started");
        return;
    }
    Endpoint = std::move(endpoint);
    // An empty predicate is replaced, since calling an empty std::function throws; sending then
    // stays off.
    SendingAllowed = sendingAllowed ? std::move(sendingAllowed) : [] { return false; };
    DebugOutput = debugOutput;
    clientVersion_ = clientVersion;
    // Events queued before Start carry the version known at construction and are restamped here.
    for (auto& event : Queue) event.ClientVersion = clientVersion;
    // Started last, with the settings in place.
    FlushThread = std::thread([this] { FlushLoop(); });
}

void TelemetryClient::SendEvent(const std::string& dataSource, const std::string& eventName,
                                std::shared_ptr<quarnel::FreeFormObject> eventDetail) {
    TelemetryRecord record;
    record.Uuid = korv::Guid::NewGuid();
    record.Timestamp = CurrentTimestamp();
    record.DataSource = dataSource;
    record.EventName = eventName;
    record.ClientSessionId = sessionId;
    if (korv::Profile* profile = korv::Profile::current()) record.PlayerId = profile->id();
    record.EventDetail = std::move(eventDetail);
    {
        // This block ends before SendEventRaw, which takes the same lock; std::mutex can't be
        // locked twice by one thread.
        std::lock_guard lock(queueLock_);
        record.ServerSessionId = serverSessionId;
        record.ClientVersion = clientVersion_;
        record.ServerVersion = serverVersion;
        record.PlayerDetail = playerDetail;
    }
    SendEventRaw(std::move(record));
}

void TelemetryClient::SendEventRaw(TelemetryRecord record) {
    try {
        std::lock_guard lock(queueLock_);
        // With a bound of 10000 and 10000 events queued, one is erased, and the push brings the
        // size back to 10000.
        if (Queue.size() >= queueBound_) {
            // The bound keeps a long stretch without posting from taking all memory: the oldest go.
            Queue.erase(Queue.begin(), Queue.begin() + static_cast<std::ptrdiff_t>(Queue.size() - queueBound_ + 1));
            if (!dropWarned_) {
                dropWarned_ = true;
                korv::Logger::Current().LogWarning(fmt::format("[Telemetry] The queue holds {} events; the oldest are dropped", queueBound_));
            }
        }
        Queue.push_back(std::move(record));
    } catch (const std::exception& error) {
        // Failures are logged and not passed on, so reporting an event doesn't break the caller.
        korv::Logger::Current().LogException(error);
    }
}

std::shared_ptr<quarnel::FreeFormObject> TelemetryClient::GetCurrentPlayerDetail() {
    std::lock_guard lock(queueLock_);
    return playerDetail;
}

void TelemetryClient::SetServerParameters(korv::Guid session, std::optional<std::string> version) {
    std::lock_guard lock(queueLock_);
    serverSessionId = session;
    serverVersion = std::move(version);
}

// The caller must keep sent alive until the task completes, because the coroutine holds only a
// reference to it.
korv::Task<void> TelemetryClient::Flush(std::vector<TelemetryRecord>& sent) {
    sent.clear();
    std::string endpoint;
    bool debug = false;
    {
        std::lock_guard lock(queueLock_);
        const std::size_t count = std::min(Queue.size(), MaxCountInRequest);
        // The batch is copied and stays in the queue, so a failed or throwing post loses nothing.
        sent.assign(Queue.begin(), Queue.begin() + static_cast<std::ptrdiff_t>(count));
        endpoint = Endpoint;
        debug = DebugOutput;
    }
    if (sent.empty()) co_return;
    const std::string body = TelemetryEventsRequest{sent}.ToJson();
    const bool success = co_await post_(endpoint, body, {AppNameHeader, AppName}, debug);
    if (!success) co_return;
    // Locked again only after the await, so the mutex is not held during the post and other
    // threads can keep queueing.
    std::lock_guard lock(queueLock_);
    // Removed by identity: events queued meanwhile stay, and events another pass removed are gone.
    std::erase_if(Queue, [&](const TelemetryRecord& queued) {
        return std::any_of(sent.begin(), sent.end(), [&](const TelemetryRecord& posted) { return posted.Uuid == queued.Uuid; });
    });
}

void TelemetryClient::ForceFlush() {
    auto sent = std::make_shared<std::vector<TelemetryRecord>>();
    korv::Task<void> pass = Flush(*sent);
    // The completion captures sent, which keeps the batch alive after this call returns. Nobody
    // awaits the pass, so its exception is logged here.
    pass.OnCompleted([pass, sent] {
        if (const std::exception_ptr error = pass.Exception()) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& failure) {
                korv::Logger::Current().LogException(failure);
            }
        }
    });
}

void TelemetryClient::Dispose() {
    korv::Logger::Current().Log("[Telemetry] Disposing client");
    IsDisposed = true;
}

std::size_t TelemetryClient::QueueSize() const {
    std::lock_guard lock(queueLock_);
    return Queue.size();
}

std::vector<TelemetryRecord> TelemetryClient::QueueSnapshot() const {
    std::lock_guard lock(queueLock_);
    return Queue;
}

void TelemetryClient::FlushLoop() {
    std::vector<TelemetryRecord> sent;
    auto next = clock_.now();
    while (!IsDisposed) {
        next += std::chrono::seconds(1);
        const auto now = clock_.now();
        // A late loop doesn't make up missed ticks: if next was 10 s and the pass ended at 13 s,
        // 11 becomes 13, and the following tick is 14.
        if (next <= now) next = now;
        clock_.sleepUntil(next);
        // Checked again because disposal may have happened during the sleep.
        if (IsDisposed) break;
        try {
            std::function<bool()> allowed;
            {
                std::lock_guard lock(queueLock_);
                // Copied so that the predicate runs without the lock and may itself call methods
                // that take it.
                allowed = SendingAllowed;
            }
            if (allowed() && QueueSize() > 0) {
                std::promise<void> done;
                korv::Task<void> pass = Flush(sent);
                pass.OnCompleted([&done] { done.set_value(); });
                // Blocks this thread until the pass completes, so the loop's passes don't overlap
                // and the references to sent and done stay valid.
                done.get_future().wait();
                pass.GetResult();
            }
        } catch (const std::exception& error) {
            // An exception leaving a thread function would terminate the program; here it becomes
            // a warning and the loop goes on.
            korv::Logger::Current().LogWarning(fmt::format("[Telemetry] Failed to send telemetry: {0}", error.what()));
        }
    }
}

}  // namespace tamrows::client
