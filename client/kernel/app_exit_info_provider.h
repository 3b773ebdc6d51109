#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/kernel/delegate.h"
#include "client/kernel/preferences.h"

namespace tamrows::client {

// How an earlier process of the application ended: the platform's codes 0 to 16 and the client's
// own RuntimeAnr for an ANR its watchdog saw.
enum class AppExitReason : std::int32_t {
    Unknown = 0, ExitSelf = 1, Signaled = 2, LowMemory = 3, Crash = 4, CrashNative = 5, Anr = 6,
    InitializationFailure = 7, PermissionChange = 8, ExcessiveResourceUsage = 9, UserRequested = 10,
    UserStopped = 11, DependencyDied = 12, Other = 13, Freezer = 14, PackageStateChange = 15,
    PackageUpdated = 16, RuntimeAnr = 99,
};

// One record of the platform's process-exit history.
struct PlatformExitRecord {
    std::int32_t reason = 0;
    std::int32_t status = 0;
    std::int64_t pss = 0;
    std::int64_t rss = 0;
    std::int64_t timestamp = 0;  // milliseconds since the Unix epoch
};

// The platform's exit records (the engine wave adds the Android adapter); neutral: not Android.
class IExitRecordSource {
public:
    virtual ~IExitRecordSource() = default;
    virtual bool IsAndroid() const = 0;
    virtual std::int32_t ApiLevel() const = 0;
    // Every exit record of this application. May throw.
    virtual std::vector<PlatformExitRecord> HistoricalProcessExitReasons() const = 0;
    virtual std::int64_t CurrentTimeMillis() const = 0;
};

// Reads once per process how the application's earlier processes ended, keeps the all-time count
// per reason in the preferences and turns an ANR mark left by the previous process into one
// RuntimeAnr. Main thread, except SaveRuntimeAnrMark and OnAnrDetected (the watchdog's thread).
class AppExitInfoProvider {
public:
    static constexpr const char* LastProcessedTimestampKey = "AndroidAppExitInfo_LastProcessedTimestamp";
    static constexpr const char* AllTimeHistoryKey = "AndroidAppExitInfo_AllTimeHistory";

    struct ExitInfo {
        AppExitReason Reason = AppExitReason::Unknown;
        std::int32_t Status = 0;
        std::int64_t Pss = 0;
        std::int64_t Rss = 0;
        std::chrono::system_clock::time_point Timestamp;
    };
    struct HistoryEntry {
        std::int32_t Reason = 0;
        std::int32_t Count = 0;
    };

    // Installs the platform seams (none: neutral) and forgets everything read (tests, start-up).
    static void SetPlatform(std::shared_ptr<IExitRecordSource> records, std::shared_ptr<IPreferences> preferences);
    // The ANR callback's telemetry: the "anrSupervisor" event and the immediate post (none: nothing).
    static void SetAnrTelemetry(std::function<void(bool gmsBlocked, const std::string& stacktrace)> send,
                                std::function<void()> forceFlush);

    // Reads the exit records once at start-up: new records (later than the stored time) are
    // counted per reason, the newest time is stored, an ANR mark counts one RuntimeAnr; the time and
    // the history are written back even after a failure (logged "[AppExitInfo] Exception: ").
    static void GetInfo();
    static bool Initialized();
    static bool IsSupported();
    static const std::vector<ExitInfo>& NewExitInfos();
    static const std::vector<ExitInfo>& AllAllExitInfos();
    // Runs the action now when initialised, else when reading ends.
    static void DoOnInitialized(Action action);

    // The all-time history, (reason, count) in order of first occurrence.
    static std::vector<std::pair<AppExitReason, std::int32_t>> GetHistory();
    static void RecordToHistory(std::int32_t reason);
    // Reads or writes the history preference ({"Entries":[{"Reason":6,"Count":2}]}); a failure is
    // logged and the history in memory stays as it was.
    static void LoadHistory();
    static void SaveHistory();
    static void CheatClearHistory();
    static void CheatAddToHistory(AppExitReason reason);

    // The mark file "tempaaeimarkfile" in the persistent data folder.
    static std::string PersistentAnrMarkFile();
    // Writes the mark file unless it exists and logs "[AppExitInfo] SaveRuntimeAnrMark: True" or
    // "False"; a file error reaches the caller. Any thread.
    static void SaveRuntimeAnrMark();
    // Deletes the mark file and answers true when it existed; a file error is logged, answer false.
    static bool ReadRuntimeAnrMark();
    // The watchdog's callback: the mark, then the telemetry event, then the immediate post; a mark
    // that cannot be written skips the other two. Any thread.
    static void OnAnrDetected(bool gmsBlocked, const std::string& stacktrace);
};

}  // namespace tamrows::client
