/*
 * Stores messages in the current profile's module and then passes them to the logger; the "[ERROR]
 * " prefix goes only into the stored copy.
 */
#include "shared/profile/sdebug.h"

#include "shared/framework/core/logger.h"

namespace tamrows {

void SDebug::Append(const std::string& line) {
    SDebug& module = Instance();
    // An unset log takes the line alone, so no separator precedes it.
    module.debugLog = module.debugLog ? *module.debugLog + "\n" + line : line;
}

void SDebug::Log(const std::string& message) {
    Append(message);
    korv::Logger::Current().Log(message);
}

void SDebug::LogError(const std::string& message) {
    Append("[ERROR] " + message);
    korv::Logger::Current().LogError(message);
}

void SDebug::ClearLog() { Instance().debugLog.reset(); }

}  // namespace tamrows
