#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "shared/framework/core/logger.h"

namespace tamrows::client::detail {

// The local server's logger for its sessions: passes every entry on to the framework logger and
// keeps the first error, which is what ended a session that ended early. Any thread.
class SessionLogger final : public korv::ILogger {
public:
    void Log(std::string_view text) override { korv::Logger::Current().Log(text); }
    void LogWarning(std::string_view text) override { korv::Logger::Current().LogWarning(text); }
    void LogDebug(std::string_view text) override { korv::Logger::Current().LogDebug(text); }
    void LogError(std::string_view text) override {
        Keep(text);
        korv::Logger::Current().LogError(text);
    }
    void LogException(const std::exception& error) override {
        Keep(error.what());
        korv::Logger::Current().LogException(error);
    }
    // Keeps `text` as an error without logging it (what the transport logs itself: the failure of
    // a server runner, which ended before its session could log anything).
    void Note(std::string_view text) { Keep(text); }
    std::optional<std::string> FirstError() const {
        const std::lock_guard guard(lock);
        return first;
    }

private:
    void Keep(std::string_view text) {
        const std::lock_guard guard(lock);
        if (!first) first = std::string(text);
    }
    mutable std::mutex lock;
    std::optional<std::string> first;
};

}  // namespace tamrows::client::detail
