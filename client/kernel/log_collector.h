#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "shared/framework/core/event.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

// The engine log's message types.
enum class LogType : std::int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// Copies every log message into the support log "log.log" in the persistent data folder (the
// previous run's file kept as "log_prev.log") and packs the logs, the ads log and the client
// profile into the dump "tmw_logs.log" in the temporary cache folder, as plain text or a ZIP with
// one entry "logs.log". A record is the type letter, a tab, the milliseconds since Init, a tab, the
// text and "\n". Records are written under one lock, from any thread, and flushed at once.
class LogCollector {
public:
    // The parts of a dump.
    enum LogInclude : std::int32_t { PrevSessionLogs = 1, CurSessionLogs = 2, AdsLogs = 4, Profile = 8, All = -1 };

    // The engine's threaded log callback: subscribes a handler to every line of the engine log
    // (those the engine writes itself and those written through it), on the logging thread.
    using LogHandler = std::function<void(const std::string& condition, const std::string& stacktrace, LogType type)>;
    using EngineLogSource = std::function<korv::Subscription(LogHandler handler)>;

    // Rotates "log.log" to "log_prev.log" (dropping the older one), opens a fresh "log.log",
    // writes "Log collection started at <UTC time>" and, when an engine log is installed, attaches
    // OnLogCallback to it. Call once, first thing at start-up.
    static void Init();
    // Installs (none: removes) the engine log that Init attaches to; the engine layer installs it.
    static void SetEngineLog(EngineLogSource source);
    // Init attached to the engine log: every line the engine log carries reaches the support log
    // that way, so LogCollectorLogger does not write its entries a second time. Any thread.
    static bool ListensToEngineLog() noexcept;
    // The full path of "log_prev.log" (previous) or "log.log".
    static std::string GetFileName(bool previous);
    // Appends one record. A failed write is counted (failedWrites) and dropped, never thrown into
    // the code that logged. Any thread; nothing before Init.
    static void AddLog(char logType, std::string_view log);
    // The log callback: one record of the type's letter with condition; an exception gives an X
    // record with condition, then a T record with stacktrace. Any thread.
    static void OnLogCallback(std::string_view condition, std::string_view stacktrace, LogType type);
    // E, A, W, I, X for the known types; ? for any other.
    static char LogTypeToChar(LogType type);
    // Writes the dump of the included parts (see LogInclude) and returns its path. Failures reach
    // the caller. Main thread.
    static std::string GenerateLogDumpFile(std::int32_t include, bool archive);

    // The ads controller's log text for the dump (none: empty).
    static void SetAdsLogSource(std::function<std::string()> source);
    // Records that could not be written since Init.
    static std::int64_t failedWrites();
    // Closes the support log and detaches from the engine log (Init opens it again).
    static void Shutdown();
};

// A framework logger that writes every entry into the support log and then hands it to the logger
// it wraps; pre-initialisation routes the framework logger through it. While the support log
// listens to the engine log, the wrapped logger is the engine log's writer and its entries reach
// the support log from there, so this one only hands them on.
class LogCollectorLogger final : public korv::ILogger {
public:
    explicit LogCollectorLogger(std::shared_ptr<korv::ILogger> inner) : inner_(std::move(inner)) {}
    void Log(std::string_view text) override;
    void LogWarning(std::string_view text) override;
    void LogError(std::string_view text) override;
    void LogException(const std::exception& error) override;

private:
    std::shared_ptr<korv::ILogger> inner_;
};

}  // namespace tamrows::client
