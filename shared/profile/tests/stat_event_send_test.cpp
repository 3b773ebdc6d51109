/*
 * Follows a StatEvent from Send to the sinks that receive it. Inside a profile-updating scope the
 * event is held until SaveAndDispose, and then goes to the profile's own sinks, or is dropped if
 * the scope is read-only. Without such a scope it goes to the global sinks at once, provided the
 * shared logic has been initialised.
 */
#include <gtest/gtest.h>

#include "shared/profile/stat_event.h"
#include "shared/profile/tests/support/statistics_world.h"

namespace tamrows {
namespace {

using testing::StatisticsWorld;

class StatEventSendTest : public ::testing::Test {
protected:
    StatisticsWorld world;
};

TEST_F(StatEventSendTest, InsideARequestScopeTheEventLeavesOnlyAfterTheSave) {
    world.InitSharedLogic();
    auto& profile = world.Server();
    // The last argument makes the scope read-only; here it is false, so the save lets the event
    // out.
    auto scope = korv::ProfileUpdatingScope::Begin(profile, StatisticsWorld::Command(), 1, korv::Timestamp(100), false);
    StatEvent("Resource", "Award", false, 1).Field("a", 1).Send();
    EXPECT_TRUE(world.events->received.empty());
    EXPECT_TRUE(world.stats->received.empty());
    EXPECT_TRUE(world.globalFlat->received.empty());

    scope->SaveAndDispose();
    ASSERT_EQ(world.events->received.size(), 1u);
    ASSERT_EQ(world.stats->received.size(), 1u);
    EXPECT_EQ(world.events->flushes, 1);
    EXPECT_EQ(world.stats->received[0]->event_name, "se_trw_award");
    const std::string text = StatisticsWorld::Text(*world.events->received[0]);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The player facts after the prefix are not compared in full.
    EXPECT_EQ(text.rfind(R"({ "event" : "stat.events", "data" : { "event_type" : "Resource", "event_action" : "Award", )"
                         R"("event_detail" : "{ \"a\" : 1 }", )",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find(R"("player_id" : "player-1")"), std::string::npos) << text;
    EXPECT_TRUE(world.globalFlat->received.empty());
}

TEST_F(StatEventSendTest, AReadOnlyScopeDropsTheEventButStillOffersTheDebugLine) {
    world.InitSharedLogic();
    Status status;
    // Logging is switched on in the status given to the server, so the debug line is kept and can
    // be read after the scope has ended.
    status.logEnabled = true;
    auto& profile = world.Server(status);
    auto scope = korv::ProfileUpdatingScope::Begin(profile, StatisticsWorld::Command(), 1, korv::Timestamp(100), true);
    StatEvent("Session", "SessionStart", false, 1).Send();
    scope->SaveAndDispose();
    EXPECT_TRUE(world.events->received.empty());
    EXPECT_TRUE(world.stats->received.empty());
    EXPECT_TRUE(world.globalFlat->received.empty());
    const auto& lines = profile.GetModule<Status>(true).debugLines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("StatEvent {name: se_trw_session_start, ", 0), 0u) << lines[0];
}

TEST_F(StatEventSendTest, OutsideAScopeTheEventGoesToTheGlobalSinkOnceTheSharedLogicIsInitialised) {
    korv::Profile::SetCurrent(nullptr);
    // The first half of the test needs the logic uninitialised, so the test stops here if that
    // does not hold.
    ASSERT_FALSE(TamrowsSharedLogic::Instance().initialized());
    StatEvent("Session", "SessionEnd", false, 1).Field("last_request", korv::Timestamp(60)).Send();
    EXPECT_TRUE(world.globalFlat->received.empty());
    EXPECT_TRUE(world.globalAnalytics->received.empty());

    world.InitSharedLogic();
    StatEvent("Session", "SessionEnd", false, 1).Field("last_request", korv::Timestamp(60)).Send();
    // There is one event, not two: the one sent before initialisation was dropped, not queued.
    ASSERT_EQ(world.globalFlat->received.size(), 1u);
    ASSERT_EQ(world.globalAnalytics->received.size(), 1u);
    // Timestamps count seconds from 1970, so 60 becomes one minute past midnight.
    EXPECT_EQ(*world.globalAnalytics->received[0]->event_detail->Find("last_request"), "1970-01-01T00:01:00.0000000Z");
    // The flat record holds the detail as escaped JSON text, while the analytics event above keeps
    // it as fields that can be looked up.
    const std::string text = StatisticsWorld::Text(*world.globalFlat->received[0]);
    EXPECT_NE(text.find(R"("event_detail" : "{ \"last_request\" : \"1970-01-01T00:01:00.0000000Z\" }")"),
              std::string::npos)
        << text;
    EXPECT_TRUE(world.events->received.empty());

    // A plain request scope is not a profile-updating one: the global sink takes the event.
    auto plain = korv::RequestScope::Begin(StatisticsWorld::Command(), 1);
    StatEvent("Clicked").Send();
    // The count goes from 1 to 2 while the plain scope is still open, so the event did not wait
    // for that scope to end.
    EXPECT_EQ(world.globalFlat->received.size(), 2u);
}

}  // namespace
}  // namespace tamrows
