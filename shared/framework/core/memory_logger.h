#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "shared/framework/core/logger.h"

namespace korv {

// A logger that keeps its entries in memory, for tests and diagnostics. Thread-safe.
class MemoryLogger final : public ILogger {
public:
    enum class Level { Info, Warning, Error, Exception, Debug };

    struct Entry {
        Level level;
        std::string text;
    };

    void Log(std::string_view text) override { Add(Level::Info, text); }
    void LogWarning(std::string_view text) override { Add(Level::Warning, text); }
    void LogError(std::string_view text) override { Add(Level::Error, text); }
    void LogException(const std::exception& error) override { Add(Level::Exception, error.what()); }
    void LogDebug(std::string_view text) override { Add(Level::Debug, text); }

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
    void Add(Level level, std::string_view text) {
        std::lock_guard lock(mutex_);
        entries_.push_back({level, std::string(text)});
    }

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace korv
