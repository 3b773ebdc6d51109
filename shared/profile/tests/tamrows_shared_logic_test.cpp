/*
 * Checks the shared-logic object before Init, after it, and when one of its steps fails. The world
 * supplies the services and records what the object sends globally. Its destructor disposes the
 * object after each test, but installed init steps are static, and the test that sets them has to
 * remove them.
 */
#include "shared/profile/tamrows_shared_logic.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "shared/framework/core/shared_logic_exception.h"
#include "shared/runtime/build_version.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/tests/support/statistics_world.h"

namespace tamrows {
namespace {

using testing::StatisticsWorld;

class TamrowsSharedLogicTest : public ::testing::Test {
protected:
    StatisticsWorld world;
};

TEST_F(TamrowsSharedLogicTest, IsTheFrameworksSharedLogicObjectAndOffersNoAdminContext) {
    EXPECT_EQ(korv::SharedLogicBase::Instance(), &TamrowsSharedLogic::Instance());
    EXPECT_EQ(TamrowsSharedLogic::Instance().GetPlayerAdminContext(nullptr).GetResult(), nullptr);
    // The call itself does not throw. The error sits in the returned task and comes out at
    // GetResult, so only that is inside the try.
    auto early = TamrowsSharedLogic::Instance().GetAuthorizationContext();
    try {
        early.GetResult();
        ADD_FAILURE() << "an authorization context before Init";
    } catch (const korv::SharedLogicException& error) {
        EXPECT_EQ(error.errorType(), korv::ErrorType::NotReady);
    }
}

TEST_F(TamrowsSharedLogicTest, ARequestFailureIsLoggedAndSentAsOneServiceErrorEventOnceInitialised) {
    // With no current profile, the player id can only come from the argument.
    korv::Profile::SetCurrent(nullptr);
    TamrowsSharedLogic::Instance().ReportExceptionThreaded(std::runtime_error("early"), "Scenes.Clear", nullptr, "p1");
    // Before Init the failure reaches the log alone. It is not held back for later either, since
    // exactly one event is present after the second report.
    EXPECT_TRUE(world.globalAnalytics->received.empty());
    EXPECT_TRUE(world.logger->Contains("early"));

    world.InitSharedLogic();
    TamrowsSharedLogic::Instance().ReportExceptionThreaded(std::runtime_error("broken rule"), "Scenes.Clear", nullptr,
                                                           "player-9");
    ASSERT_EQ(world.globalAnalytics->received.size(), 1u);
    ASSERT_EQ(world.globalFlat->received.size(), 1u);
    const auto& detail = *world.globalAnalytics->received[0]->event_detail;
    EXPECT_EQ(*detail.Find("request"), "Scenes.Clear");
    EXPECT_EQ(*detail.Find("message"), "broken rule");
    EXPECT_EQ(*detail.Find("id"), "player-9");
    EXPECT_EQ(*detail.Find("version"), korv::BuildVersion::fullVersion);
    EXPECT_TRUE(world.logger->Contains("broken rule"));
    // The same failure goes out in analytic and flat form, and the flat one is checked through its
    // JSON. The quotes in the search text make it match whole strings only.
    const std::string text = StatisticsWorld::Text(*world.globalFlat->received[0]);
    EXPECT_NE(text.find("\"Service\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"Error\""), std::string::npos) << text;
}

// The steps the higher libraries install run after the global statistics sender exists, the
// leaderboards before the global data; a failing step fails Init and the later ones do not run.
TEST_F(TamrowsSharedLogicTest, InitRunsTheInstalledStepsInOrderAndStopsAtAFailingOne) {
    using Step = TamrowsSharedLogic::InitStep;
    std::vector<std::string> ran;
    bool failLeaderboards = false;
    // The global data step is installed first on purpose, so the expected order cannot come from
    // the order of installation.
    TamrowsSharedLogic::SetInitStep(Step::GlobalData, [&](std::shared_ptr<korv::IServiceProvider>) {
        ran.push_back("global data");
        return korv::Task<void>::Completed();
    });
    TamrowsSharedLogic::SetInitStep(Step::Leaderboards, [&](std::shared_ptr<korv::IServiceProvider> services) {
        // Any state other than an initialised object with the world's own services records "too
        // early", which makes the comparison of ran fail.
        ran.push_back(TamrowsSharedLogic::Instance().initialized() && services == world.services ? "leaderboards" : "too early");
        // The step reports failure through its task and does not throw. GetResult in
        // InitSharedLogic turns it into the exception expected below.
        if (failLeaderboards) return korv::Task<void>::FromException(std::make_exception_ptr(std::runtime_error("no leaderboards")));
        return korv::Task<void>::Completed();
    });
    world.InitSharedLogic();
    EXPECT_EQ(ran, (std::vector<std::string>{"leaderboards", "global data"}));

    ran.clear();
    failLeaderboards = true;
    // Init runs the steps again on an object that is already initialised, so the failing case
    // needs no new world.
    EXPECT_THROW(world.InitSharedLogic(), std::runtime_error);
    EXPECT_EQ(ran, std::vector<std::string>{"leaderboards"});
    // The installed steps capture local variables by reference, so they must be gone before this
    // function returns.
    TamrowsSharedLogic::SetInitStep(Step::GlobalData, {});
    TamrowsSharedLogic::SetInitStep(Step::Leaderboards, {});
}

}  // namespace
}  // namespace tamrows
