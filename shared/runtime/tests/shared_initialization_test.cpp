#include "shared/runtime/shared_initialization.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shared/framework/core/memory_logger.h"

namespace korv {
namespace {

// The event is process-wide and never reset, so its whole life is one test. The callbacks stay
// registered after it: they share the record of calls instead of pointing into this test's frame,
// so a later dispatch in the same program (the entry point's tests) runs them harmlessly.
TEST(SharedInitializationTest, DispatchesCountAndRunCallbacks) {
    auto logger = std::make_shared<MemoryLogger>();
    Logger::SetCurrent(logger);
    const auto shared = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>& calls = *shared;

    ASSERT_EQ(SharedInitialization::initId(), 0);
    ASSERT_FALSE(SharedInitialization::firstInitCompleted());
    SharedInitialization::OnEachInitialization([shared] { shared->push_back("each"); });
    SharedInitialization::OnEachInitialization([] { throw std::runtime_error("callback broke"); });
    SharedInitialization::OnNextInitialization([shared] {
        shared->push_back("next");
        // The first dispatch is already marked complete, so this runs at once.
        SharedInitialization::OnNextInitialization([shared] { shared->push_back("nested"); });
    });
    EXPECT_TRUE(calls.empty());

    SharedInitialization::DispatchInitializationEvent();
    EXPECT_EQ(SharedInitialization::initId(), 1);
    EXPECT_TRUE(SharedInitialization::firstInitCompleted());
    EXPECT_EQ(calls, (std::vector<std::string>{"each", "next", "nested"}));
    EXPECT_TRUE(logger->Contains("callback broke"));
    EXPECT_TRUE(SharedInitialization::NextInitializationCallbacks().empty());

    calls.clear();
    SharedInitialization::OnEachInitialization([shared] { shared->push_back("late each"); });
    SharedInitialization::OnNextInitialization([shared] { shared->push_back("late next"); });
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
