/*
 * Covers the console logger and the shared logger slot. ConsoleLoggerStub sends plain entries to
 * stdout and the rest to stderr; Logger passes calls to the installed logger and falls back to a
 * ConsoleLoggerStub when null is set. The installed logger outlives a test, so tests that change
 * it set null again before they finish.
 */
#include "shared/framework/core/logger.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/silent_logger.h"

namespace korv {
namespace {

// Message and trace both hold a line break, which shows that only the trace is escaped. The trace
// comes from the IStackTraceCarrier base; a plain std::logic_error has none and prints just its
// message.
class TracedError : public std::runtime_error, public IStackTraceCarrier {
public:
    TracedError() : std::runtime_error("remote\nfailure") {}
    std::string StackTrace() const override { return "at A\nat B"; }
};

TEST(ConsoleLoggerStubTest, WritesEachEntryOnOneLine) {
    ConsoleLoggerStub console;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    console.Log("first\nsecond");
    console.LogWarning("warn\n");
    console.LogError("bad");
    // A break inside an entry comes out as a backslash and an n; the real breaks only end entries.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "first\\nsecond\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "warn\\n\nbad\n");
}

TEST(ConsoleLoggerStubTest, ExceptionMessageUnchangedThenEscapedTrace) {
    ConsoleLoggerStub console;
    ::testing::internal::CaptureStderr();
    console.LogException(TracedError());
    console.LogException(std::logic_error("plain"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "remote\nfailure\nat A\\nat B\nplain\n");
}

TEST(LoggerTest, InitLoggerIgnoresNull) {
    auto memory = std::make_shared<MemoryLogger>();
    Logger::InitLogger(memory);
    // Null is ignored here and the memory logger stays, whereas SetCurrent(nullptr) below does
    // replace it.
    Logger::InitLogger(nullptr);
    Logger::Current().Log("kept");
    EXPECT_TRUE(memory->Contains("kept"));
    Logger::SetCurrent(nullptr);
    EXPECT_NE(dynamic_cast<ConsoleLoggerStub*>(&Logger::Current()), nullptr);
}

TEST(LoggerTest, IsEnabledFollowsTheInstalledLogger) {
    const LogLevel levels[] = {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Exception,
                               LogLevel::Debug};
    auto memory = std::make_shared<MemoryLogger>();
    memory->SetEnabled(LogLevel::Info, false);
    struct Case {
        std::shared_ptr<ILogger> logger;
        bool (*expected)(LogLevel);
    };
    // Null stands for the console fallback, which takes every level. The memory logger has lost
    // only Info, the level that Log writes at.
    const Case cases[] = {
        {nullptr, [](LogLevel) { return true; }},
        {std::make_shared<SilentLogger>(), [](LogLevel) { return false; }},
        {memory, [](LogLevel level) { return level != LogLevel::Info; }},
    };
    for (const Case& c : cases) {
        Logger::SetCurrent(c.logger);
        for (LogLevel level : levels) EXPECT_EQ(Logger::IsEnabled(level), c.expected(level)) << int(level);
    }
    // A dropped level keeps no entry; taking it again does.
    Logger::Current().Log("dropped");
    // The loop's last case left the memory logger installed with Info off, so the Log call above
    // is dropped while this warning is kept.
    Logger::Current().LogWarning("kept");
    memory->SetEnabled(LogLevel::Info, true);
    Logger::Current().Log("taken again");
    EXPECT_FALSE(memory->Contains("dropped"));
    EXPECT_TRUE(memory->Contains("kept"));
    EXPECT_TRUE(memory->Contains("taken again"));
    Logger::SetCurrent(nullptr);
}

}  // namespace
}  // namespace korv
