#pragma once

#include <memory>

#include "shared/framework/core/logger.h"
#include "shared/framework/core/memory_logger.h"

namespace korv::serialization_test {

// Installs a MemoryLogger for the lifetime of the object and restores the console logger after.
class LogCapture {
public:
    LogCapture() : logger_(std::make_shared<MemoryLogger>()) { Logger::SetCurrent(logger_); }
    ~LogCapture() { Logger::SetCurrent(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    MemoryLogger& Log() { return *logger_; }

private:
    std::shared_ptr<MemoryLogger> logger_;
};

}  // namespace korv::serialization_test
