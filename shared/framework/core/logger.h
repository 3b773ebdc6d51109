#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

// The framework's logger: every component of the shared logic logs through Logger::Current().
namespace korv {

// The logging contract: information, warning, error and exception entries. Implementations must be
// callable from any thread.
class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void Log(std::string_view text) = 0;
    virtual void LogWarning(std::string_view text) = 0;
    virtual void LogError(std::string_view text) = 0;
    // Logs a caught exception (its message, and its stack trace where it carries one).
    virtual void LogException(const std::exception& error) = 0;
};

// Writes information to standard output and warnings, errors and exceptions to standard error, one
// line per entry with line breaks written as the two characters "\n".
class ConsoleLoggerStub final : public ILogger {
public:
    void Log(std::string_view text) override;
    void LogWarning(std::string_view text) override;
    void LogError(std::string_view text) override;
    void LogException(const std::exception& error) override;
};

// The process-wide logger holder. Initially a ConsoleLoggerStub; hosts replace it at start-up.
class Logger {
public:
    // The current logger; never null.
    static ILogger& Current();
    // Installs a logger (null restores the console stub). Call during start-up, before other threads
    // log; the previous logger is kept alive until the next replacement.
    static void SetCurrent(std::shared_ptr<ILogger> logger);
};

// Replaces line breaks with the two characters backslash and n, so an entry stays on one line.
std::string EscapeLineBreaks(std::string_view text);

}  // namespace korv
