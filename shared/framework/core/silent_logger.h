#pragma once

#include <exception>
#include <string_view>

#include "shared/framework/core/logger.h"

namespace korv {

// Drops every entry (benchmarks and fuzzers, whose runs must not print). Any thread.
class SilentLogger final : public ILogger {
public:
    void Log(std::string_view) override {}
    void LogWarning(std::string_view) override {}
    void LogError(std::string_view) override {}
    void LogException(const std::exception&) override {}
    bool IsEnabled(LogLevel) const override { return false; }
};

}  // namespace korv
