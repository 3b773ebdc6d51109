/*
 * Checks that only one logged error is reported to the server, and that a low-memory warning holds
 * for thirty seconds. Errors reach OnException directly or through the engine's log callback,
 * which the first start-up attaches. The first error takes the single report by way of the static
 * exceptionSent, and later ones send nothing. Tests let frames run before they read what was sent.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "client/startup/initialization.h"
#include "client/startup/tests/support/startup_world.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

class InitializationErrorsTest : public StartupWorld {
protected:
    // The details of the exception reports sent so far.
    std::vector<std::string> Reports() const {
        std::vector<std::string> details;
        for (const auto& message : SentWithMethod("ReportException")) {
            Status::ReportException body;
            korv::Serialization::Deserialize(*message->Data, body);
            // A missing detail is made visible as "<null>", so that it cannot pass for an empty
            // one.
            details.push_back(body.detail.value_or("<null>"));
        }
        return details;
    }
};

TEST_F(InitializationErrorsTest, ErrorsLoggedOnTwoThreadsAtOnceSendOneReport) {
    StartUp().GetResult();
    std::atomic<int> ready{0};
    auto log = [&ready](const char* condition, LogType type) {
        // Each thread counts itself in and spins until the other has too, so that the two calls
        // overlap. Without this the first could be done before the second starts.
        ++ready;
        while (ready.load() < 2) std::this_thread::yield();
        Initialization::OnException(condition, "at Game.Run()", type);
    };
    std::thread first(log, "first", LogType::Error);
    std::thread second(log, "second", LogType::Exception);
    first.join();
    second.join();
    Frames();
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    // Either thread may win. The detail is the message, an empty line and the trace.
    EXPECT_TRUE(reports[0] == "first\n\nat Game.Run()" || reports[0] == "second\n\nat Game.Run()") << reports[0];
}

TEST_F(InitializationErrorsTest, OnlyErrorsAndExceptionsOfTheEngineLogAreReported) {
    StartUp().GetResult();
    ASSERT_TRUE(services->logHandler) << "the first sequence attaches the engine's log callback";
    for (const LogType type : {LogType::Warning, LogType::Log, LogType::Assert}) services->logHandler("ignored", "", type);
    Frames();
    EXPECT_TRUE(Reports().empty());
    // This one is still sent, so the ignored types above did not use up the report.
    services->logHandler("broken", "trace", LogType::Exception);
    services->logHandler("later", "trace", LogType::Error);
    Frames();
    EXPECT_EQ(Reports(), (std::vector<std::string>{"broken\n\ntrace"}));
}

TEST_F(InitializationErrorsTest, AnErrorBeforeAnyConnectionUsesUpTheOneReport) {
    Initialization::OnException("too early", "", LogType::Error);
    // The report counts as used although there was no connection to send it on.
    EXPECT_EQ(Initialization::exceptionSent.load(), 1);
    StartUp().GetResult();
    Initialization::OnException("after start-up", "", LogType::Error);
    Frames();
    EXPECT_TRUE(Reports().empty());
}

TEST_F(InitializationErrorsTest, LowMemoryHoldsForThirtySecondsAfterTheLastWarning) {
    EXPECT_FALSE(Initialization::IsLowMemory());
    StartUp().GetResult();
    ASSERT_TRUE(services->lowMemoryHandler) << "the first sequence attaches the low-memory notification";
    clock->now = 100;
    services->lowMemoryHandler();
    EXPECT_TRUE(logger->Contains("Received low memory notification!"));
    EXPECT_TRUE(services->Called("CollectScreens"));
    struct Case {
        float now;
        bool low;
    };
    // The warning came at 100, so 129.5 is still low, while 130, exactly thirty seconds later, no
    // longer is.
    for (const Case c : {Case{100, true}, Case{129.5f, true}, Case{130, false}, Case{500, false}}) {
        SCOPED_TRACE(c.now);
        clock->now = c.now;
        EXPECT_EQ(Initialization::IsLowMemory(), c.low);
    }
    // A new warning starts the thirty seconds again.
    Initialization::OnLowMemory();
    // The clock stood at 500 when the new warning came, so this is twenty seconds into it.
    clock->now = 520;
    EXPECT_TRUE(Initialization::IsLowMemory());
}

}  // namespace
}  // namespace tamrows::client::testing
