#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/kernel/log_collector.h"
#include "client/kernel/preferences.h"
#include "client/kernel/user_device_info.h"
#include "engine/core/log.h"
#include "engine/platform/device_info.h"
#include "engine/platform/preferences.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/logger.h"

// The kernel's platform seams (log, device facts, preferences) over the engine's platform.
namespace tamrows::client {

// The framework logger that writes every entry into the engine log: Log as Info, warnings,
// errors, and exceptions with their stack when they carry one; debug entries only when `debug`.
// Pre-initialisation wraps it in the support logger, so an entry reaches the support log once and
// each engine log listener once. Any thread.
class EngineLogger final : public korv::ILogger {
public:
    explicit EngineLogger(bool debug = false) : debug_(debug) {}
    void Log(std::string_view text) override { engine::core::Log::Write(engine::core::LogType::Info, text); }
    void LogWarning(std::string_view text) override { engine::core::Log::Write(engine::core::LogType::Warning, text); }
    void LogError(std::string_view text) override { engine::core::Log::Write(engine::core::LogType::Error, text); }
    void LogException(const std::exception& error) override;
    void LogDebug(std::string_view text) override {
        if (debug_) Log(text);
    }

private:
    bool debug_;
};

// The kernel's log type of an engine log type (Info is Log).
LogType KernelLogType(engine::core::LogType type);

// Calls `handler` with every engine log message (text, stack, type) while the returned token
// lives, on the thread that logs it (the kernel's threaded log callback).
korv::Subscription SubscribeEngineLog(std::function<void(const std::string&, const std::string&, LogType)> handler);

// The device record's facts from the platform's device facts: a desktop of the "Other" platform
// with its name, model, system, processor, memory and graphics facts; the reachability refreshes
// from them too. Any thread.
class EngineDevicePlatform final : public IDevicePlatform {
public:
    explicit EngineDevicePlatform(engine::platform::DeviceInfo info) : info_(std::move(info)) {}
    DeviceFacts Facts() const override;
    ChangingDeviceFacts Refresh() const override;

private:
    engine::platform::DeviceInfo info_;
};

// The kernel's preferences over the platform's preferences, which save at the platform's save
// points (pause, quit, each frame's end when changed). A value the platform refuses is logged and
// not kept. Main thread.
class EnginePreferences final : public IPreferences {
public:
    explicit EnginePreferences(engine::platform::Preferences& preferences) : preferences_(preferences) {}
    std::optional<std::string> GetString(const std::string& key) const override { return preferences_.Get(key); }
    void SetString(const std::string& key, const std::string& value) override;

private:
    engine::platform::Preferences& preferences_;
};

}  // namespace tamrows::client
