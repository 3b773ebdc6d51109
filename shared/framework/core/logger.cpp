#include "shared/framework/core/logger.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace korv {
namespace {

std::shared_ptr<ILogger> MakeDefault() { return std::make_shared<ConsoleLoggerStub>(); }

// The installed logger; read often from any thread, written rarely at start-up.
std::atomic<std::shared_ptr<ILogger>>& Slot() {
    static std::atomic<std::shared_ptr<ILogger>> slot{MakeDefault()};
    return slot;
}

// The installed logger's address, so Current() reads one pointer instead of taking the shared
// pointer's lock; set after every replacement, while the slot or Retired keeps that logger alive.
std::atomic<ILogger*>& Installed() {
    static std::atomic<ILogger*> installed{Slot().load().get()};
    return installed;
}

// Keeps the last two loggers alive so a reference handed out by Current() stays valid while a
// replacement happens.
std::shared_ptr<ILogger>& Retired() {
    static std::shared_ptr<ILogger> retired;
    return retired;
}

void WriteLine(std::FILE* stream, std::string_view text) {
    const std::string line = EscapeLineBreaks(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

}  // namespace

std::string EscapeLineBreaks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            result += "\\n";
        } else {
            result += c;
        }
    }
    return result;
}

void ConsoleLoggerStub::Log(std::string_view text) { WriteLine(stdout, text); }
void ConsoleLoggerStub::LogWarning(std::string_view text) { WriteLine(stderr, text); }
void ConsoleLoggerStub::LogError(std::string_view text) { WriteLine(stderr, text); }
void ConsoleLoggerStub::LogException(const std::exception& error) {
    std::string entry = error.what();
    entry += '\n';
    if (const auto* carrier = dynamic_cast<const IStackTraceCarrier*>(&error)) {
        entry += EscapeLineBreaks(carrier->StackTrace());
        entry += '\n';
    }
    std::fwrite(entry.data(), 1, entry.size(), stderr);
    std::fflush(stderr);
}

ILogger& Logger::Current() { return *Installed().load(std::memory_order_acquire); }

void Logger::SetCurrent(std::shared_ptr<ILogger> logger) {
    if (!logger) {
        logger = MakeDefault();
    }
    ILogger* const installed = logger.get();
    auto previous = Slot().exchange(std::move(logger));
    Installed().store(installed, std::memory_order_release);
    Retired() = std::move(previous);
}

void Logger::InitLogger(std::shared_ptr<ILogger> logger) {
    if (logger) {
        SetCurrent(std::move(logger));
    }
}

}  // namespace korv
