#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

// The framework's logger: every component of the shared logic logs through Logger::Current().
namespace korv {

// The kind of a log entry, one per ILogger operation.
enum class LogLevel { Info, Warning, Error, Exception, Debug };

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
    // Logs a detail meant for developers, not for a person watching a run (for example the field
    // lists the serializer builds). By default an information entry; a host may hide it.
    virtual void LogDebug(std::string_view text) { Log(text); }
    // False only when entries of this level are certainly dropped, so a caller may skip building
    // their text; true by default. Cheap, any thread, and stable while the logger is installed.
    virtual bool IsEnabled(LogLevel level) const {
        (void)level;
        return true;
    }
};

// An exception that carries a stack trace (for example one sent back by the server). Loggers write
// the trace after the message.
class IStackTraceCarrier {
public:
    virtual ~IStackTraceCarrier() = default;
    // The stack trace, lines separated by line breaks; may be empty.
    virtual std::string StackTrace() const = 0;
};

// Writes information to standard output and warnings, errors and exceptions to standard error, one
// line per entry with line breaks written as the two characters "\n". An exception is written as its
// message unchanged and then, when it carries one (IStackTraceCarrier), its escaped stack trace.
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
    // Installs the host's logger at start-up; a null logger leaves the current one in place.
    static void InitLogger(std::shared_ptr<ILogger> logger);
    // Whether the current logger writes entries of this level (ILogger::IsEnabled).
    static bool IsEnabled(LogLevel level) { return Current().IsEnabled(level); }
};

// Replaces line breaks with the two characters backslash and n, so an entry stays on one line.
std::string EscapeLineBreaks(std::string_view text);

}  // namespace korv
