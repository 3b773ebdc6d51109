/*
 * Writes log messages as tab-separated records to a file in the data folder and gathers that file,
 * the previous session's and other sources into one dump. Init rotates the files and opens a new
 * one. Messages then come from the engine's log source, when one was set before Init, or else from
 * LogCollectorLogger, which records nothing itself while that source is listened to. One mutex
 * guards the file handle, and failed writes are counted instead of thrown. Shutdown ends the
 * listening and closes the file.
 */
#include "client/kernel/log_collector.h"

#include <zip.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "client/kernel/engine_seams.h"
#include "shared/runtime/client_profile.h"
#include "shared/framework/serialization/bson_text.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client {

namespace {

struct State {
    std::mutex lock;
    std::FILE* logFile = nullptr;
    // Tells a file that failed to open (records counted as failed) from a collector not started or
    // already shut down (records dropped uncounted).
    bool initialized = false;
    std::chrono::steady_clock::time_point started;
    std::function<std::string()> adsLog;
    std::atomic<std::int64_t> failedWrites{0};
    LogCollector::EngineLogSource engineLog;
    korv::Subscription engineLogListening;
    // Atomic because the loggers read it without taking the lock.
    std::atomic<bool> listening{false};
};

State& Current() {
    static State state;
    return state;
}

// A file that cannot be opened gives an empty string.
std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

// Writes the text as a ZIP archive at path with the one entry "logs.log", compressed at the
// best level.
void WriteArchive(const std::string& path, const std::string& text) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("[LogCollector] Cannot create the archive " + path);
    // The last argument 0 leaves the buffer with the caller. The library reads it only in
    // zip_close, so the text must live until then.
    zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
    const zip_int64_t entry = source ? zip_file_add(archive, "logs.log", source, ZIP_FL_OVERWRITE) : -1;
    // The archive takes over the source only when the add succeeds; after a failure it must be
    // freed here.
    if (entry < 0) {
        if (source) zip_source_free(source);
        zip_discard(archive);
        throw std::runtime_error("[LogCollector] Cannot add logs.log to " + path);
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(entry), ZIP_CM_DEFLATE, 9);
    // The file is written here. A failed close leaves the archive open, so it still has to be
    // discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("[LogCollector] Cannot write the archive " + path);
    }
}

}  // namespace

std::string LogCollector::GetFileName(bool previous) {
    return Engine::Folders().dataFolder() + (previous ? "/log_prev.log" : "/log.log");
}

void LogCollector::Init() {
    State& state = Current();
    {
        // This scope must end before AddLog below, which takes the same non-recursive mutex and
        // would deadlock.
        std::lock_guard guard(state.lock);
        if (state.logFile) std::fclose(std::exchange(state.logFile, nullptr));
        std::error_code ignored;
        const std::string current = GetFileName(false), previous = GetFileName(true);
        // File errors are ignored so that they cannot stop start-up. If the rename fails, the
        // append mode below keeps the old records and adds to them.
        std::filesystem::remove(previous, ignored);
        if (std::filesystem::exists(current, ignored)) std::filesystem::rename(current, previous, ignored);
        state.logFile = std::fopen(current.c_str(), "a+b");
        state.initialized = true;
        state.started = std::chrono::steady_clock::now();
        state.failedWrites = 0;
    }
    // Gives the wall-clock time from which the elapsed milliseconds of later records can be
    // placed.
    AddLog('I', "Log collection started at " + UtcNow());
    if (state.engineLog) {
        state.engineLogListening = state.engineLog(
            [](const std::string& condition, const std::string& stacktrace, LogType type) { OnLogCallback(condition, stacktrace, type); });
        state.listening = true;
    }
}

// Takes effect at the next Init, the only place where the source is called.
void LogCollector::SetEngineLog(EngineLogSource source) { Current().engineLog = std::move(source); }

bool LogCollector::ListensToEngineLog() noexcept { return Current().listening.load(); }

// A warning "low memory" 1500 ms after Init becomes W, tab, 1500, tab, low memory, newline. Line
// breaks inside the text are not escaped, so one record may span several lines.
void LogCollector::AddLog(char logType, std::string_view log) {
    State& state = Current();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - state.started);
    std::string record;
    record.reserve(log.size() + 24);
    record += logType;
    record += '\t';
    record += std::to_string(elapsed.count());
    record += '\t';
    record += log;
    record += '\n';
    // The record is built before the lock is taken, which keeps the locked part short. Flushing
    // each record hands it to the system, so it outlasts a crash of the process.
    std::lock_guard guard(state.lock);
    if (!state.logFile) {
        if (state.initialized) ++state.failedWrites;  // the file could not be opened
        return;
    }
    // A failed write must not throw into the code that logged: it is counted and dropped.
    if (std::fwrite(record.data(), 1, record.size(), state.logFile) != record.size() || std::fflush(state.logFile) != 0) {
        ++state.failedWrites;
        std::clearerr(state.logFile);
    }
}

char LogCollector::LogTypeToChar(LogType type) {
    switch (type) {
        case LogType::Error: return 'E';
        case LogType::Assert: return 'A';
        case LogType::Warning: return 'W';
        case LogType::Log: return 'I';
        case LogType::Exception: return 'X';
    }
    return '?';
}

// An exception makes two records, X with the message and T with the stack trace; for the other
// types the trace is dropped.
void LogCollector::OnLogCallback(std::string_view condition, std::string_view stacktrace, LogType type) {
    AddLog(LogTypeToChar(type), condition);
    if (type == LogType::Exception) AddLog('T', stacktrace);
}

// The include value is a bit mask; the sections keep this fixed order whatever bits are set.
std::string LogCollector::GenerateLogDumpFile(std::int32_t include, bool archive) {
    State& state = Current();
    std::string text;
    if ((include & PrevSessionLogs) && std::filesystem::exists(GetFileName(true))) {
        text += "*** Previous session logs ***\n";
        text += ReadWhole(GetFileName(true));
    }
    if (include & CurSessionLogs) {
        text += "*** Current session logs ***\n";
        // Holding the lock keeps a record from being written during the copy. It is released
        // before the ads source runs, so that source may log without deadlock.
        std::lock_guard guard(state.lock);
        if (state.logFile) std::fflush(state.logFile);
        text += ReadWhole(GetFileName(false));
    }
    if (include & AdsLogs) {
        text += "*** Ads logs ***\n";
        text += state.adsLog ? state.adsLog() : std::string();
        text += '\n';
    }
    if (include & Profile) {
        // With no current profile, or one of another type, the cast gives null and the section is
        // left out, heading included.
        if (auto* client = dynamic_cast<korv::ClientProfile*>(korv::Profile::current())) {
            const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(*client->DumpClientProfile());
            text += "*** Profile ***\n";
            text += korv::Base64Encode(bytes);
            text += '\n';
        }
    }
    // Plain text and archive share this path, so each dump replaces the last one, whichever form
    // it had.
    const std::string path = Engine::Folders().cacheFolder() + "/tmw_logs.log";
    if (archive) {
        WriteArchive(path, text);
    } else {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushing here brings a write error to light, which the destructor would swallow; a file
        // that did not open fails here too.
        if (!file.flush()) throw std::runtime_error("[LogCollector] Cannot write the dump " + path);
    }
    return path;
}

void LogCollector::SetAdsLogSource(std::function<std::string()> source) { Current().adsLog = std::move(source); }

std::int64_t LogCollector::failedWrites() { return Current().failedWrites.load(); }

void LogCollector::Shutdown() {
    State& state = Current();
    // Once the flag falls, LogCollectorLogger records messages itself again, until the file is
    // closed below.
    state.listening = false;
    state.engineLogListening = {};
    std::lock_guard guard(state.lock);
    if (state.logFile) std::fclose(std::exchange(state.logFile, nullptr));
    state.initialized = false;
}

void LogCollectorLogger::Log(std::string_view text) {
    if (!LogCollector::ListensToEngineLog()) LogCollector::OnLogCallback(text, {}, LogType::Log);
    inner_->Log(text);
}

void LogCollectorLogger::LogWarning(std::string_view text) {
    if (!LogCollector::ListensToEngineLog()) LogCollector::OnLogCallback(text, {}, LogType::Warning);
    inner_->LogWarning(text);
}

void LogCollectorLogger::LogError(std::string_view text) {
    if (!LogCollector::ListensToEngineLog()) LogCollector::OnLogCallback(text, {}, LogType::Error);
    inner_->LogError(text);
}

void LogCollectorLogger::LogException(const std::exception& error) {
    if (!LogCollector::ListensToEngineLog()) {
        std::string trace;
        // An exception that carries no trace still gets its T record, with empty text.
        if (const auto* carrier = dynamic_cast<const korv::IStackTraceCarrier*>(&error)) trace = carrier->StackTrace();
        LogCollector::OnLogCallback(error.what(), trace, LogType::Exception);
    }
    inner_->LogException(error);
}

}  // namespace tamrows::client
