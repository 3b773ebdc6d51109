/*
 * Sends metric requests to the Status module and checks the analytics events that come out. Each
 * test opens a server profile, runs one request through world.Handle and then inspects the
 * receivers in the world, stats and events. Received events are picked by position, so the order
 * of sending is part of what is tested.
 */
#include "shared/profile/status_reporting.h"

#include <gtest/gtest.h>

#include "shared/profile/tests/support/session_world.h"

namespace tamrows::testing {
namespace {

// An event without details, a missing key and a stored null all give nullopt, so a false result
// means that no value was sent.
std::optional<std::string> DetailOf(const AnalyticEvent& event, std::string_view key) {
    if (!event.event_detail) return std::nullopt;
    const auto* value = event.event_detail->Find(key);
    return value ? *value : std::nullopt;
}

class StatusReportingTest : public ::testing::Test {
protected:
    SessionWorld world;
};

TEST_F(StatusReportingTest, AdsMetricsSendTheBiddingFlagAsTextAndLeaveCountryAndPlacementOut) {
    // Stored by this build, so the session does not re-initialise the Status module.
    Status stored;
    stored.serverVersion = korv::BuildVersion::Parameters().build;
    world.Server(stored);
    // A copy of the bytes, not a reference, so the last check also notices a change made in place.
    const korv::Bytes before = *world.profile->source()["Status"];
    Status::SendAdsMetrics metrics;
    metrics.isBidding = true;
    metrics.country = "DE";
    metrics.placement = "shop";
    metrics.auctionId = "a-1";
    metrics.amount = 0.25;
    world.Handle("Status", "SendAdsMetrics", metrics);

    // Stops the test here if an event is missing, since both are indexed next.
    ASSERT_EQ(world.stats->received.size(), 2u);
    const AnalyticEvent& revenue = *world.stats->received[0];
    EXPECT_EQ(DetailOf(revenue, "isbiddingnabled"), "True");
    EXPECT_EQ(DetailOf(revenue, "auction_id"), "a-1");
    // The second event carries the same auction id under a differently spelled key.
    const AnalyticEvent& client = *world.stats->received[1];
    EXPECT_EQ(DetailOf(client, "auctionId"), "a-1");
    for (const auto& event : world.stats->received) {
        EXPECT_FALSE(DetailOf(*event, "country"));
        EXPECT_FALSE(DetailOf(*event, "placement"));
    }
    for (const auto& event : world.events->received) {
        // Searching the whole text finds the placement under whatever key it might appear.
        const std::string text = StatisticsWorld::Text(*event);
        EXPECT_EQ(text.find("shop"), std::string::npos) << text;
    }
    EXPECT_EQ(*world.profile->source()["Status"], before) << "reporting changes no state";
}

TEST_F(StatusReportingTest, PerformanceMetricsSendFpsThenMemory) {
    world.Server();
    Status::PerformanceMetrics metrics;
    metrics.id = static_cast<korv::ItemId>(12);
    metrics.fps = 30;
    metrics.detail = "scene";
    world.Handle("Status", "PerformanceMetrics", metrics);
    ASSERT_EQ(world.events->received.size(), 2u);
    const std::string fps = StatisticsWorld::Text(*world.events->received[0]);
    const std::string memory = StatisticsWorld::Text(*world.events->received[1]);
    EXPECT_NE(fps.find("TrackFps"), std::string::npos) << fps;
    EXPECT_NE(memory.find("TrackMemory"), std::string::npos) << memory;
}

}  // namespace
}  // namespace tamrows::testing
