// The scripted session's end state: the game events, the rating, the daily and online bonuses and
// the order wagon.
#include "client/localhost/tests/support/session_checks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <boost/json.hpp>

#include "shared/configs/catalog/game_data.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/modules/bonuses/online_bonus.h"
#include "shared/modules/events/game_events.h"
#include "shared/modules/events/ratings.h"

namespace tamrows::client::localhost_testing {

void CheckEventsAndDailyBonuses(const korv::ProfileData& stored, const StepBlocks& blocks) {
    // The game event ran once and was stopped at its end: its record is completed and its
    // component storages are gone; the rating was started in its window and finished after it.
    const auto events = korv::Serialization::Deserialize<modules::GameEvents>(*stored["GameEvents"]);
    const auto* run = events.GetProgress(*configs::GameData::Get<configs::GameEventData>(static_cast<korv::ItemId>(26200)));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->state, configs::GameEventProgressState::Completed);
    EXPECT_EQ(run->comps.Count(), 0);
    const auto ratings = korv::Serialization::Deserialize<modules::Ratings>(*stored["Ratings"]);
    EXPECT_EQ(ratings.rating, nullptr);
    EXPECT_EQ(ratings.endTime.ToUnixTimeSeconds(), 1861920000) << "2029-01-01, the end of its window";
    // The daily bonus collected two bonus days of its new calendar and counted two score days; the
    // online bonus ran to its finish with its first step collected by hand.
    const auto daily = korv::Serialization::Deserialize<modules::DailyBonus>(*stored["DailyBonus"]);
    EXPECT_EQ(daily.rewardDayNumber, 2);
    EXPECT_EQ(daily.totalRewardDayNumber, 2);
    EXPECT_EQ(daily.userActivity.size(), 3u) << "the reset day, then one entry per bonus day";
    const auto online = korv::Serialization::Deserialize<modules::OnlineBonus>(*stored["OnlineBonus"]);
    ASSERT_NE(online.startup, nullptr);
    EXPECT_EQ(online.startup->assetName, "FirstMinutes");
    EXPECT_TRUE(online.endTime.IsNull());
    EXPECT_EQ(online.currentStep, 3) << "its three steps";
    ASSERT_TRUE(online.takenRewards.has_value());
    EXPECT_TRUE((*online.takenRewards)[0]);
    EXPECT_FALSE((*online.takenRewards)[1]);

    // The order wagon: its event ran from before the home scene's clearing, whose obstacles (12
    // energy over the home and the lagoon, a crate for each) dropped the crates; the first wagon's
    // order took 8 of them and paid what the later orders of that item pay (6 money). Started and
    // launched full, the wagon paid its bonus (10 money) and was replaced at once by a new wagon
    // asking 2 × 1.5 crates, not started, its time the pause's end. Stopped at the event's end, the
    // record keeps no storage (the client, given the server's patch, neither).
    const auto blockOf = [&](const char* name) -> const boost::json::object& {
        const auto found =
            std::find_if(blocks.begin(), blocks.end(), [&](const auto& block) { return block.at("step") == name; });
        EXPECT_NE(found, blocks.end()) << name;
        return found == blocks.end() ? blocks.front() : *found;
    };
    // The client's record of the order-wagon event (item 26210) after the step.
    const auto wagonRecord = [](const boost::json::object& block) -> const boost::json::object& {
        return block.at("profile").at("modules").at("GameEvents").at("events").at("00006662").as_object();
    };
    const auto rewardsOf = [](const boost::json::object& block) {
        return block.at("answer").at("response").at("rewards");
    };
    const auto& fill = blockOf("fill the wagon's order");
    EXPECT_EQ(fill.at("request").at("body").at("x"),
              boost::json::parse(R"({"type": 3, "itemId": 4120, "amount": 8})"));
    EXPECT_EQ(rewardsOf(fill), boost::json::parse(R"([{"type": 1, "index": 1, "amount": 6}])"));
    const auto& launch = blockOf("launch the wagon");
    EXPECT_EQ(rewardsOf(launch), boost::json::parse(R"([{"type": 1, "index": 1, "amount": 10}])"));
    const auto& next = wagonRecord(launch).at("extra").as_object();
    EXPECT_EQ(next.at("requiredItems"), boost::json::parse(R"([{"type": 3, "itemId": 4120, "amount": 3}])"));
    EXPECT_FALSE(next.contains("isStarted"));
    const auto& started = wagonRecord(blockOf("start the wagon's timer")).at("extra");
    EXPECT_GE(next.at("time").to_number<std::int64_t>(), started.at("time").to_number<std::int64_t>());
    const auto cart = configs::GameData::Get<configs::GameEventData>(static_cast<korv::ItemId>(26210));
    const auto* wagonRun = events.GetProgress(*cart);
    ASSERT_NE(wagonRun, nullptr);
    EXPECT_EQ(wagonRun->state, configs::GameEventProgressState::Completed);
    EXPECT_FALSE(wagonRun->extra.HasValue());
    EXPECT_FALSE(wagonRecord(blocks.back()).contains("extra"));
}

}  // namespace tamrows::client::localhost_testing
