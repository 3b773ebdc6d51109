/*
 * Sends ProfileExtra requests through a test server and checks the module state, the granted
 * awards and the reported statistics. World.Server comes first in each test, since Handle works on
 * the profile it sets up. The module is then fetched from the profile to see what the request left
 * behind.
 */
#include "shared/profile/profile_extra.h"

#include <gtest/gtest.h>

#include "shared/profile/tests/support/session_world.h"

namespace tamrows::testing {
namespace {

class ProfileExtraTest : public ::testing::Test {
protected:
    // The granter is static and outlives a test, while the award test's lambda captures a local
    // counter by reference. Clearing it here keeps a later test from calling into a dead stack
    // frame.
    void TearDown() override { ProfileExtra::SetAwardGranter({}); }
    SessionWorld world;
};

TEST_F(ProfileExtraTest, AOneTimeAwardIsGrantedOnceAndTheSecondCollectFails) {
    world.Server();
    int granted = 0;
    ProfileExtra::SetAwardGranter([&](OneTimeAward award) {
        EXPECT_EQ(award, OneTimeAward::LogIn);
        ++granted;
    });
    ProfileExtra::CollectOneTimeAward collect;
    collect.award = OneTimeAward::LogIn;
    world.Handle("ProfileExtra", "CollectOneTimeAward", collect);
    // The try block lets the message be compared; ADD_FAILURE runs only if the second collect does
    // not throw.
    try {
        world.Handle("ProfileExtra", "CollectOneTimeAward", collect);
        ADD_FAILURE() << "collected twice";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Award already collected");
    }
    // The count is still 1, so the refused request did not reach the granter.
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(world.profile->GetModule<ProfileExtra>(true).OneTimeAwardCollected(OneTimeAward::LogIn));
}

TEST_F(ProfileExtraTest, SetFlagGrowsTheFlagSet) {
    world.Server();
    ProfileExtra::SetFlagRequest set;
    set.flag = ProfileFlag::WebTokensDisabled;
    set.value = true;
    world.Handle("ProfileExtra", "SetFlag", set);
    const ProfileExtra& extra = world.profile->GetModule<ProfileExtra>(true);
    EXPECT_TRUE(extra.HasFlag(ProfileFlag::WebTokensDisabled));
    // Setting one flag must not make another read as set.
    EXPECT_FALSE(extra.HasFlag(ProfileFlag::MusicDisabled));
}

TEST_F(ProfileExtraTest, AWebShopVisitClearsTheDueTime) {
    world.Server();
    // The first request leaves visited at its default and must produce a due time. The second sets
    // it, which turns the time back to Null.
    ProfileExtra::UpdateXsollaWebShopInfo update;
    world.Handle("ProfileExtra", "UpdateXsollaWebShopInfo", update);
    const ProfileExtra& extra = world.profile->GetModule<ProfileExtra>(true);
    ASSERT_TRUE(extra.xSollaWebShopInfo);
    EXPECT_NE(extra.xSollaWebShopInfo->showTime, korv::Timestamp::Null);
    update.visited = true;
    world.Handle("ProfileExtra", "UpdateXsollaWebShopInfo", update);
    EXPECT_EQ(world.profile->GetModule<ProfileExtra>(true).xSollaWebShopInfo->showTime, korv::Timestamp::Null);
}

TEST_F(ProfileExtraTest, ATutorialStepIsReportedAndItsMarketingStepOnlyWithAName) {
    world.Server();
    ProfileExtra::SendTutorialStat step;
    step.trwId = 12;
    step.ulmoId = 7;
    step.ulmoName = "intro";
    world.Handle("ProfileExtra", "SendTutorialStat", step);
    // The ids keep their values, so the missing name alone decides that no marketing step is sent.
    step.ulmoName.reset();
    world.Handle("ProfileExtra", "SendTutorialStat", step);

    // Two requests give three events: the first sends the tutorial step and the marketing step,
    // the second the tutorial step alone. That is why entries 0 and 2 share a name and entry 1 is
    // the marketing one.
    ASSERT_EQ(world.stats->received.size(), 3u);
    std::vector<std::string> names;
    for (const auto& event : world.stats->received) {
        names.push_back(event->event_name.value_or(""));
        EXPECT_EQ(event->initiator, "client");
    }
    EXPECT_EQ(names[0], names[2]);
    const auto& marketing = *world.stats->received[1];
    EXPECT_EQ(marketing.event_name, "base_general_tutorial");
    ASSERT_TRUE(marketing.event_detail);
    // The marketing step carries ulmoId, 7, as text, while the tutorial record below carries
    // trwId, 12, as a number.
    EXPECT_EQ(*marketing.event_detail->Find("step_id"), "7");
    EXPECT_EQ(*marketing.event_detail->Find("step_name"), "intro");
    ASSERT_EQ(world.events->received.size(), 3u);
    const std::string started = StatisticsWorld::Text(*world.events->received[0]);
    EXPECT_NE(started.find("\"event_type\" : \"ClientEvent\", \"event_action\" : \"StartingTutorial\""),
              std::string::npos)
        << started;
    EXPECT_NE(started.find("\"item_extra_id\" : 12"), std::string::npos) << started;
}

}  // namespace
}  // namespace tamrows::testing
