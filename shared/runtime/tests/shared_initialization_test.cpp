#include "shared/runtime/shared_initialization.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shared/framework/core/memory_logger.h"

namespace korv {
namespace {

// The event is process-wide and never reset, so its whole life is one test.
TEST(SharedInitializationTest, DispatchesCountAndRunCallbacks) {
    auto logger = std::make_shared<MemoryLogger>();
    Logger::SetCurrent(logger);
    std::vector<std::string> calls;

    ASSERT_EQ(SharedInitialization::initId(), 0);
    ASSERT_FALSE(SharedInitialization::firstInitCompleted());
    SharedInitialization::OnEachInitialization([&] { calls.push_back("each"); });
    SharedInitialization::OnEachInitialization([] { throw std::runtime_error("callback broke"); });
    SharedInitialization::OnNextInitialization([&] {
        calls.push_back("next");
        // The first dispatch is already marked complete, so this runs at once.
        SharedInitialization::OnNextInitialization([&] { calls.push_back("nested"); });
    });
    EXPECT_TRUE(calls.empty());

    SharedInitialization::DispatchInitializationEvent();
    EXPECT_EQ(SharedInitialization::initId(), 1);
    EXPECT_TRUE(SharedInitialization::firstInitCompleted());
    EXPECT_EQ(calls, (std::vector<std::string>{"each", "next", "nested"}));
    EXPECT_TRUE(logger->Contains("callback broke"));
    EXPECT_TRUE(SharedInitialization::NextInitializationCallbacks().empty());

    calls.clear();
    SharedInitialization::OnEachInitialization([&] { calls.push_back("late each"); });
    SharedInitialization::OnNextInitialization([&] { calls.push_back("late next"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"late each", "late next"}));

    calls.clear();
    SharedInitialization::DispatchInitializationEvent();
    EXPECT_EQ(SharedInitialization::initId(), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"each", "late each"}));
    EXPECT_EQ(SharedInitialization::EachInitializationCallbacks().size(), 3u);
    Logger::SetCurrent(nullptr);
}

}  // namespace
}  // namespace korv
