/*
 * Connects the kernel's logging, device facts and preferences to the engine's platform services.
 * Log entries travel both ways: the logger writes into the engine log, and a subscription passes
 * engine entries to a kernel handler with their type translated. Device facts come from the record
 * given at construction.
 */
#include "client/engine_bridge/platform_adapters.h"

namespace tamrows::client {

void EngineLogger::LogException(const std::exception& error) {
    // The stack is found by a cross-cast, so an exception that does not also derive from the
    // carrier interface is logged with an empty one.
    const auto* carrier = dynamic_cast<const korv::IStackTraceCarrier*>(&error);
    engine::core::Log::Write(engine::core::LogType::Exception, error.what(), carrier ? carrier->StackTrace() : std::string());
}

LogType KernelLogType(engine::core::LogType type) {
    switch (type) {
        case engine::core::LogType::Error: return LogType::Error;
        case engine::core::LogType::Assert: return LogType::Assert;
        case engine::core::LogType::Warning: return LogType::Warning;
        case engine::core::LogType::Info: return LogType::Log;
        case engine::core::LogType::Exception: return LogType::Exception;
    }
    // A type not listed above counts as a plain log entry.
    return LogType::Log;
}

korv::Subscription SubscribeEngineLog(std::function<void(const std::string&, const std::string&, LogType)> handler) {
    auto listening = std::make_shared<engine::core::Subscription>(engine::core::Log::Listen(
        [handler = std::move(handler)](engine::core::LogType type, const std::string& text, const std::string& stack) {
            handler(text, stack, KernelLogType(type));
        }));
    // Assigning an empty token releases the engine's one, which ends the listening. The shared
    // pointer keeps it alive until then.
    return korv::Subscription([listening] { *listening = {}; });
}

DeviceFacts EngineDevicePlatform::Facts() const {
    DeviceFacts facts;
    facts.platform = DevicePlatform::Other;
    facts.deviceName = info_.deviceName;
    facts.deviceModel = info_.deviceModel;
    // An unknown graphics device leaves the field at its default instead of overwriting it with an
    // empty text.
    if (!info_.graphicsDeviceName.empty()) facts.graphicsDeviceName = info_.graphicsDeviceName;
    facts.processorType = info_.processorType;
    // Name and version are joined by a space: "Linux" and "6.1" give "Linux 6.1".
    facts.operatingSystem = info_.operatingSystem + " " + info_.operatingSystemVersion;
    facts.operatingSystemVersion = info_.operatingSystemVersion;
    facts.deviceType = info_.deviceType;
    facts.graphicsMemorySize = info_.graphicsMemorySize;
    facts.systemMemorySize = info_.systemMemorySize;
    facts.processorFrequency = info_.processorFrequency;
    facts.processorCount = info_.processorCount;
    return facts;
}

ChangingDeviceFacts EngineDevicePlatform::Refresh() const {
    ChangingDeviceFacts facts;
    facts.networkReachibility = info_.networkReachability;
    return facts;
}

void EnginePreferences::SetString(const std::string& key, const std::string& value) {
    // Only a refusal by the preferences is caught; any other exception reaches the caller.
    try {
        preferences_.Set(key, value);
    } catch (const engine::platform::PreferenceError& error) {
        korv::Logger::Current().LogError(std::string("[Preferences] ") + error.what());
    }
}

}  // namespace tamrows::client
