#pragma once

#include <string_view>

#include "shared/framework/core/logger.h"

namespace tamrows::client {

// The host's framework logger: every entry goes to standard error, one line each ("[Log] ",
// "[Warning] ", "[Error] " before the text, line breaks escaped), so standard output carries only
// the printed JSON blocks. Debug entries ("[Debug] ") are written only when verbose.
class StderrLogger final : public korv::ILogger {
public:
    explicit StderrLogger(bool verbose = false) : verbose_(verbose) {}

    void Log(std::string_view text) override;
    void LogWarning(std::string_view text) override;
    void LogError(std::string_view text) override;
    void LogException(const std::exception& error) override;
    void LogDebug(std::string_view text) override;

private:
    bool verbose_;
};

}  // namespace tamrows::client
