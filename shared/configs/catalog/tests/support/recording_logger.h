#pragma once

// A logger for tests that keeps the info lines, the warnings and the errors (and exceptions) logged
// while it is installed.

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "shared/framework/core/logger.h"

namespace tamrows::configs::testing {

class RecordingLogger final : public korv::ILogger {
public:
    std::vector<std::string> errors;
    // The info lines, in order.
    std::vector<std::string> lines;
    void Log(std::string_view text) override { lines.emplace_back(text); }
    // The warnings, in order.
    std::vector<std::string> warnings;
    void LogWarning(std::string_view text) override { warnings.emplace_back(text); }
    void LogError(std::string_view text) override { errors.emplace_back(text); }
    void LogException(const std::exception& error) override { errors.emplace_back(error.what()); }
};

}  // namespace tamrows::configs::testing
