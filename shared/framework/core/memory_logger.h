#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "shared/framework/core/logger.h"

namespace korv {

// A logger that keeps its entries in memory, for tests and diagnostics. Thread-safe.
class MemoryLogger final : public ILogger {
public:
    using Level = LogLevel;

    struct Entry {
        Level level;
        std::string text;
    };

    void Log(std::string_view text) override { Add(Level::Info, text); }
    void LogWarning(std::string_view text) override { Add(Level::Warning, text); }
    void LogError(std::string_view text) override { Add(Level::Error, text); }
    void LogException(const std::exception& error) override { Add(Level::Exception, error.what()); }
    void LogDebug(std::string_view text) override { Add(Level::Debug, text); }
    bool IsEnabled(Level level) const override { return (dropped_.load() & Bit(level)) == 0; }

    // Drops (and reports as disabled) the entries of one level, or takes them again; all are taken
    // at first.
    void SetEnabled(Level level, bool enabled) {
        if (enabled) {
            dropped_.fetch_and(~Bit(level));
        } else {
            dropped_.fetch_or(Bit(level));
        }
    }

    // A copy of the entries logged so far, oldest first.
    std::vector<Entry> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }

    // True when some entry's text contains the fragment.
    bool Contains(std::string_view fragment) const {
        std::lock_guard lock(mutex_);
        for (const auto& entry : entries_) {
            if (entry.text.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

private:
    static unsigned Bit(Level level) { return 1u << static_cast<unsigned>(level); }

    void Add(Level level, std::string_view text) {
        if (!IsEnabled(level)) return;
        std::lock_guard lock(mutex_);
        entries_.push_back({level, std::string(text)});
    }

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::atomic<unsigned> dropped_{0};
};

}  // namespace korv
