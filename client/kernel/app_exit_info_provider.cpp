/*
 * Turns the platform's process-exit records into counts per reason and carries an ANR seen by the
 * watchdog over to the next process. All state sits in one static State that SetPlatform replaces
 * whole, so the seams go in before telemetry, waiting actions and GetInfo. GetInfo loads the
 * history, compares each record with the stored time, adds a left-over ANR mark, writes both
 * preferences and wakes the waiting actions. The mark file is the link between processes:
 * OnAnrDetected writes it, and a later GetInfo deletes and counts it.
 */
#include "client/kernel/app_exit_info_provider.h"

#include <boost/json.hpp>
#include <fmt/format.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

// Stands in until SetPlatform supplies a source. Its false IsAndroid makes GetInfo return before
// it touches a preference, so initialized stays false and actions given to DoOnInitialized keep
// waiting.
class NotAndroid final : public IExitRecordSource {
public:
    bool IsAndroid() const override { return false; }
    std::int32_t ApiLevel() const override { return 0; }
    std::vector<PlatformExitRecord> HistoricalProcessExitReasons() const override { return {}; }
    std::int64_t CurrentTimeMillis() const override { return 0; }
};

struct State {
    std::shared_ptr<IExitRecordSource> records = std::make_shared<NotAndroid>();
    std::shared_ptr<IPreferences> preferences = std::make_shared<MemoryPreferences>();
    std::function<void(bool, const std::string&)> sendAnr;
    std::function<void()> forceFlush;
    bool initialized = false;
    // True until GetInfo meets an API level below 30, so the value means something only once
    // initialized is set.
    bool supported = true;
    MulticastDelegate<> onInitialized;
    std::vector<AppExitInfoProvider::ExitInfo> newExitInfos;
    std::vector<AppExitInfoProvider::ExitInfo> allExitInfos;
    std::vector<AppExitInfoProvider::HistoryEntry> history;
};

State& Current() {
    static State state;
    return state;
}

// Guards the mark file, which the watchdog's thread may write while the main thread looks for it.
// Each check for the file and the write or removal after it have to run as one step. State is not
// covered by this lock.
std::mutex& AnrMarkLock() {
    static std::mutex lock;
    return lock;
}

std::string Described(const std::exception& error) {
    std::string text = error.what();
    text += '\n';
    // Exceptions without the trace interface give a null pointer here, and their text then ends at
    // the line break.
    if (const auto* carrier = dynamic_cast<const korv::IStackTraceCarrier*>(&error)) text += carrier->StackTrace();
    return text;
}

// Missing, malformed or out-of-range text counts as 0, which makes each record with a positive
// timestamp new. The used count rejects trailing characters: "12x" parses as 12 with 2 of 3
// characters used, so the answer is 0.
std::int64_t ParseMillis(const std::optional<std::string>& text) {
    if (!text) return 0;
    try {
        std::size_t used = 0;
        const std::int64_t value = std::stoll(*text, &used);
        return used == text->size() ? value : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// The UTC time in the runtime's 64-bit binary date-time form (ticks of 100 ns since year 1, with
// the UTC kind bit).
std::array<char, 8> BinaryUtcNow() {
    constexpr std::int64_t kUnixEpochTicks = 621355968000000000;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // Dividing nanoseconds by 100 gives ticks, so one second after the Unix epoch adds 10,000,000.
    // The kind bit lies above the tick count, so the OR leaves the time unchanged.
    const std::uint64_t ticks =
        static_cast<std::uint64_t>(kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100) |
        (std::uint64_t{1} << 62);
    std::array<char, 8> bytes{};
    // Shifting writes the lowest byte first whatever the byte order of the processor.
    for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((ticks >> (8 * i)) & 0xff);
    return bytes;
}

}  // namespace

void AppExitInfoProvider::SetPlatform(std::shared_ptr<IExitRecordSource> records, std::shared_ptr<IPreferences> preferences) {
    State& state = Current();
    // The fresh State also drops the telemetry functions and the waiting actions, so
    // SetAnrTelemetry and DoOnInitialized have to come after this call. A null argument keeps the
    // default the fresh State was built with.
    state = State{};
    if (records) state.records = std::move(records);
    if (preferences) state.preferences = std::move(preferences);
}

void AppExitInfoProvider::SetAnrTelemetry(std::function<void(bool, const std::string&)> send, std::function<void()> forceFlush) {
    State& state = Current();
    state.sendAnr = std::move(send);
    state.forceFlush = std::move(forceFlush);
}

void AppExitInfoProvider::GetInfo() {
    State& state = Current();
    if (!state.records->IsAndroid()) return;
    // Lives outside the try so that, when the platform query throws, the old time is written back
    // and the unread records are still new at the next start.
    std::int64_t lastProcessed = ParseMillis(state.preferences->GetString(LastProcessedTimestampKey));
    LoadHistory();
    // Keeps the branch for older platforms, which raises onInitialized itself, from raising it
    // again at the end.
    bool raised = false;
    try {
        // Android keeps process-exit records from API level 30. Below it reading still counts as
        // finished, with both lists empty, and IsSupported tells this case apart.
        if (state.records->ApiLevel() < 30) {
            state.supported = false;
            state.initialized = true;
            raised = true;
            FrameSchedule::InvokeSafe(state.onInitialized);
        } else {
            const std::vector<PlatformExitRecord> records = state.records->HistoricalProcessExitReasons();
            const std::int64_t platformNow = state.records->CurrentTimeMillis();
            const auto localNow = std::chrono::system_clock::now();
            std::int64_t newest = lastProcessed;
            for (const PlatformExitRecord& record : records) {
                // The record is placed by its age, not its absolute time: one 5000 ms behind the
                // platform's clock becomes localNow minus 5 seconds, even if the two clocks
                // differ.
                ExitInfo info{static_cast<AppExitReason>(record.reason), record.status, record.pss, record.rss,
                              localNow - std::chrono::milliseconds(platformNow - record.timestamp)};
                state.allExitInfos.push_back(info);
                // Compared with the stored time and not with newest, so the order of the records
                // does not matter. With 1000 stored and records at 900, 1500 and 1000, all three
                // enter allExitInfos, 1500 alone is new, and newest ends at 1500.
                if (record.timestamp > lastProcessed) {
                    state.newExitInfos.push_back(info);
                    RecordToHistory(record.reason);
                }
                newest = std::max(newest, record.timestamp);
            }
            lastProcessed = newest;
            state.initialized = true;
            // The mark has no ExitInfo, so it shows in the history but in neither list. Deleting
            // the file, not a time comparison, is what keeps it from being counted twice.
            if (ReadRuntimeAnrMark()) RecordToHistory(static_cast<std::int32_t>(AppExitReason::RuntimeAnr));
        }
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError("[AppExitInfo] Exception: " + Described(error));
    }
    state.preferences->SetString(LastProcessedTimestampKey, std::to_string(lastProcessed));
    SaveHistory();
    // Comes after both preferences are written, and after a logged failure too, so waiting actions
    // are still woken.
    if (!raised) FrameSchedule::InvokeSafe(state.onInitialized);
}

bool AppExitInfoProvider::Initialized() { return Current().initialized; }
bool AppExitInfoProvider::IsSupported() { return Current().supported; }
const std::vector<AppExitInfoProvider::ExitInfo>& AppExitInfoProvider::NewExitInfos() { return Current().newExitInfos; }
const std::vector<AppExitInfoProvider::ExitInfo>& AppExitInfoProvider::AllAllExitInfos() { return Current().allExitInfos; }

// An action run at once is not guarded here: what it throws reaches the caller.
void AppExitInfoProvider::DoOnInitialized(Action action) {
    if (Current().initialized) {
        action();
    } else {
        Current().onInitialized.Add(std::move(action));
    }
}

std::vector<std::pair<AppExitReason, std::int32_t>> AppExitInfoProvider::GetHistory() {
    std::vector<std::pair<AppExitReason, std::int32_t>> result;
    for (const HistoryEntry& entry : Current().history) result.emplace_back(static_cast<AppExitReason>(entry.Reason), entry.Count);
    return result;
}

// Changes the history in memory only; the callers save it. The raw code is the key, so a reason
// the enum does not name is still counted under its own number.
void AppExitInfoProvider::RecordToHistory(std::int32_t reason) {
    auto& history = Current().history;
    for (HistoryEntry& entry : history) {
        if (entry.Reason == reason) {
            ++entry.Count;
            return;
        }
    }
    history.push_back({reason, 1});
}

void AppExitInfoProvider::LoadHistory() {
    State& state = Current();
    try {
        // A missing preference reads as an empty object, which has no "Entries" and so gives an
        // empty history.
        const std::string text = state.preferences->GetString(AllTimeHistoryKey).value_or("{}");
        const boost::json::value parsed = boost::json::parse(text);
        const boost::json::object& root = parsed.as_object();
        // Filled aside and moved in after the last entry, because the JSON accessors throw on a
        // wrong shape and a half-read list must not replace the current one.
        std::vector<HistoryEntry> loaded;
        if (const auto* entries = root.if_contains("Entries")) {
            for (const auto& element : entries->as_array()) {
                const auto& entry = element.as_object();
                loaded.push_back({boost::json::value_to<std::int32_t>(entry.at("Reason")),
                                  boost::json::value_to<std::int32_t>(entry.at("Count"))});
            }
        }
        state.history = std::move(loaded);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError("[AppExitInfo] LoadHistory exception: " + Described(error));
    }
}

void AppExitInfoProvider::SaveHistory() {
    State& state = Current();
    try {
        boost::json::array entries;
        for (const HistoryEntry& entry : state.history) entries.push_back(boost::json::object{{"Reason", entry.Reason}, {"Count", entry.Count}});
        state.preferences->SetString(AllTimeHistoryKey, boost::json::serialize(boost::json::object{{"Entries", std::move(entries)}}));
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError("[AppExitInfo] SaveHistory exception: " + Described(error));
    }
}

void AppExitInfoProvider::CheatClearHistory() {
    Current().history.clear();
    SaveHistory();
}

void AppExitInfoProvider::CheatAddToHistory(AppExitReason reason) {
    RecordToHistory(static_cast<std::int32_t>(reason));
    SaveHistory();
}

std::string AppExitInfoProvider::PersistentAnrMarkFile() { return Engine::Folders().dataFolder() + "/tempaaeimarkfile"; }

void AppExitInfoProvider::SaveRuntimeAnrMark() {
    std::lock_guard guard(AnrMarkLock());
    const std::string path = PersistentAnrMarkFile();
    // An existing mark is kept, so several ANRs before the next GetInfo count as one.
    const bool write = !std::filesystem::exists(path);
    if (write) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        const auto bytes = BinaryUtcNow();
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A stream records a failed open or write in its state instead of throwing, so this one
        // test after the flush catches all three failures.
        if (!file.flush()) throw std::runtime_error("[AppExitInfo] Cannot write " + path);
    }
    korv::Logger::Current().Log(fmt::format("[AppExitInfo] SaveRuntimeAnrMark: {0}", write ? "True" : "False"));
}

bool AppExitInfoProvider::ReadRuntimeAnrMark() {
    std::lock_guard guard(AnrMarkLock());
    try {
        const std::string path = PersistentAnrMarkFile();
        if (!std::filesystem::exists(path)) return false;
        // Removed before the answer is given. If removal throws, the answer is false and the mark
        // can be counted at a later start.
        std::filesystem::remove(path);
        return true;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError("[AppExitInfo] ReadRuntimeAnrMark exception: " + Described(error));
        return false;
    }
}

void AppExitInfoProvider::OnAnrDetected(bool gmsBlocked, const std::string& stacktrace) {
    // With the mark on disk first, the ANR is still counted later if the process is killed while
    // the telemetry is being sent.
    SaveRuntimeAnrMark();
    const State& state = Current();
    if (state.sendAnr) state.sendAnr(gmsBlocked, stacktrace);
    if (state.forceFlush) state.forceFlush();
}

}  // namespace tamrows::client
