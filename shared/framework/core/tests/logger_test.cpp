#include "shared/framework/core/logger.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "shared/framework/core/memory_logger.h"

namespace korv {
namespace {

class TracedError : public std::runtime_error, public IStackTraceCarrier {
public:
    TracedError() : std::runtime_error("remote\nfailure") {}
    std::string StackTrace() const override { return "at A\nat B"; }
};

TEST(ConsoleLoggerStubTest, WritesEachEntryOnOneLine) {
    ConsoleLoggerStub console;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    console.Log("first\nsecond");
    console.LogWarning("warn\n");
    console.LogError("bad");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "first\\nsecond\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warn\\n\nbad\n");
}

TEST(ConsoleLoggerStubTest, ExceptionMessageUnchangedThenEscapedTrace) {
    ConsoleLoggerStub console;
    testing::internal::CaptureStderr();
    console.LogException(TracedError());
    console.LogException(std::logic_error("plain"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "remote\nfailure\nat A\\nat B\nplain\n");
}

TEST(LoggerTest, InitLoggerIgnoresNull) {
    auto memory = std::make_shared<MemoryLogger>();
    Logger::InitLogger(memory);
    Logger::InitLogger(nullptr);
    Logger::Current().Log("kept");
    EXPECT_TRUE(memory->Contains("kept"));
    Logger::SetCurrent(nullptr);
    EXPECT_NE(dynamic_cast<ConsoleLoggerStub*>(&Logger::Current()), nullptr);
}

}  // namespace
}  // namespace korv
