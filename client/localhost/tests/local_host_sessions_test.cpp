// Runs after runs: a profile continued from its file, a local run the server corrects, a dropped link.
#include "client/localhost/tests/support/local_host_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/network/contract/profile_files.h"
#include "shared/economy/inventory.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/commerce/payments.h"

namespace tamrows::client {
namespace {

using localhost_testing::Count;
using localhost_testing::LocalHostTest;
using localhost_testing::ReadAll;

TEST_F(LocalHostTest, SecondRunContinuesTheProfileFromItsFile) {
    const auto first = RunScript();
    const std::string firstLog = Log();
    const auto second = RunScript();
    EXPECT_EQ(Log("log_prev.log"), firstLog);
    EXPECT_TRUE(last.differingModules.empty());
    EXPECT_EQ(last.desyncs, 0);
    // The second login already sees everything the first run stored.
    EXPECT_EQ(InventoryOf(second.front()), InventoryOf(first.back()));
    const auto& loginStatus = StatusOf(second.front());
    EXPECT_EQ(loginStatus.at("mediaSource"), "local-host");
    EXPECT_EQ(loginStatus.at("created"), StatusOf(first.front()).at("created"));
    EXPECT_GT(loginStatus.at("session").to_number<std::int64_t>(), StatusOf(first.back()).at("session").to_number<std::int64_t>());
    // What may happen once is not asked again; the purchase goes on from the stored balance.
    const auto step = [&](const char* name) {
        for (const auto& block : second)
            if (block.at("step") == name) return block;
        ADD_FAILURE() << name;
        return boost::json::object();
    };
    EXPECT_TRUE(step("collect the log-in award").contains("skipped"));
    EXPECT_TRUE(step("level up").contains("skipped"));
    EXPECT_TRUE(step("throw an order away").contains("skipped"));
    for (const char* taken : {"claim the news gift", "claim the promo code"}) EXPECT_TRUE(step(taken).contains("skipped")) << taken;
    for (const char* once : {"start clearing the bush", "unlock the bush's cell", "throw a dynamite", "set off the fixed dynamite",
                             "start the expedition", "clear a reed", "wait for the trip's shut-down", "close the expedition",
                             "buy a fountain", "move the fountain", "lay a path", "harvest the field",
                             "set the avatar and the nick", "make the clothing set current", "buy the dress pattern", "craft the dress",
                             "buy the straw hat", "complete the clothing set", "activate an invitation", "take the invitee reward",
                             "generate the first trader", "start the plane", "start a research", "refresh the ad placements",
                             "skip a chest ad",
                             "start the season",
                             "take the season's first reward", "use the season's advantage", "wait for the season's end",
                             "finish the season", "start the passport", "befriend Mira", "befriend Oren",
                             "start the game event", "buy in the event shop", "collect the event pass's first step",
                             "read the event's leaderboard place", "start the rating", "wait for the game event's end",
                             "stop the game event", "finish the rating", "start the order-wagon event",
                             "start the wagon's timer", "fill the wagon's order", "launch the wagon",
                             "stop the order-wagon event", "collect the first Tamrower step",
                             "collect the Tamrower gift", "collect the Tamrower compensation", "activate the return bonus",
                             "proceed the return bonus with a code", "stay away and log in again", "collect the comeback bonus",
                             "advance to the next bonus day", "collect the next daily reward", "count the next daily reward's score",
                             "start the online bonus", "report the online time", "collect the online bonus's first step",
                             "wait for the online bonus's end", "finish the online bonus", "start a party with Mira",
                             "report the party's progress", "finish the party", "announce the season ticket",
                             "buy the season ticket", "announce the passport", "buy the passport",
                             "complete the passport's opening exercise", "accept the start award mail"})
        EXPECT_TRUE(step(once).contains("skipped")) << once;
    // The weeds come back every run: cleared, sped up, respawned, cleared and waited for again; so
    // does the field's crop, seeded and sped up, and the shop's offer and draw; the fox and the
    // notification reward are ready again, their waits long passed with the season's end.
    for (const char* again : {"wait for the weeds", "seed the field", "harvest the field for cash", "start the starter offer",
                              "pay for the starter pack", "buy the lucky draw", "finish the lucky draw", "collect the fox",
                              "collect the notification reward", "reset the daily bonus", "collect the daily reward",
                              "count the daily reward's score"})
        EXPECT_FALSE(step(again).contains("skipped")) << again;
    // The shop's three store payments are paid again under fresh store transaction ids.
    const auto stored = quarnel::zeph::ProfileFiles(options.profilesDirectory).Load(options.playerId);
    ASSERT_NE(stored, nullptr);
    const auto payments = korv::Serialization::Deserialize<modules::Payments>(*(*stored)["Payments"]);
    EXPECT_EQ(payments.history.size(), 8u);
    EXPECT_EQ(payments.lastTransactionId, "store-8");
    const auto buy = step("buy wood");
    const auto& inventory = InventoryOf(buy);
    // The first run's online bonus paid 2 cash and 3 wood at its finish, and its start mail 3 cash.
    EXPECT_EQ(inventory.at("currency").at(0).at("count"), 80);
    EXPECT_EQ(inventory.at("items").at("00001001"), 12);
}

// A test hook adds cash during the level ups' local runs: the server's patches of the same module
// differ, the run reports each desync (the three level ups follow each other, so each local run
// starts from the client as the previous one left it), and the held-back patch makes the client
// equal again.
TEST_F(LocalHostTest, LocalRunThatDiffersFromTheServerIsReportedAndCorrected) {
    options.duringLocalRun = [](const korv::RequestBase<void>& request) {
        if (dynamic_cast<const Inventory::LevelUpRequest*>(&request)) Inventory::Instance().CurrencyOf(configs::CurrencyType::Cash).count += 7;
    };
    const auto blocks = RunScript();
    EXPECT_EQ(last.localRuns, 102);
    EXPECT_EQ(last.desyncs, 3);
    EXPECT_EQ(last.confirmations, 99);
    EXPECT_EQ(last.desyncLocations, (std::vector<std::string>{"data", "data", "data"}));
    EXPECT_TRUE(last.differingModules.empty()) << last.differingModules.front();
    const std::string log = Log();
    EXPECT_EQ(Count(log, "Possible desync while async executing LevelUpRequest"), 3u);
    EXPECT_EQ(Count(log, "Confirmation response "), 102u);
    // The first level up's own block shows the local result, 7 cash too many (55 on the server);
    // the stored profile has the server's 86.
    const auto levelUp = std::find_if(blocks.begin(), blocks.end(), [](const auto& block) { return block.at("step") == "level up"; });
    ASSERT_NE(levelUp, blocks.end());
    EXPECT_EQ(InventoryOf(*levelUp).at("currency").at(0).at("count"), 62);
    const auto stored = quarnel::zeph::ProfileFiles(options.profilesDirectory).Load(options.playerId);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(korv::Serialization::Deserialize<Inventory>(*(*stored)["Inventory"]).cash(), 86);
}

// A dropped link in mid-script reconnects silently on a new session and ends where an undisturbed
// run ends.
TEST_F(LocalHostTest, DroppedLinkReconnectsSilentlyAndEndsLikeAnUndisturbedRun) {
    options.playerId = "steady";
    const auto steady = RunScript();
    options.playerId = "dropped";
    options.dropAfterStep = "turn the music off";
    const auto dropped = RunScript();
    EXPECT_EQ(last.sessions, 3) << "the drop's and the comeback's login again";
    EXPECT_EQ(Count(Log(), "Silent reconnect successfull"), 2u);
    EXPECT_EQ(last.desyncs, 0);
    EXPECT_TRUE(last.differingModules.empty()) << last.differingModules.front();
    ASSERT_EQ(dropped.size(), steady.size());
    for (const char* field : {"level", "experience", "currency", "items"})
        EXPECT_EQ(InventoryOf(dropped.back()).at(field), InventoryOf(steady.back()).at(field)) << field;
    EXPECT_EQ(dropped.back().at("profile").at("modules").at("ProfileExtra"),
              steady.back().at("profile").at("modules").at("ProfileExtra"));
}

// A run that cannot finish in its frames names what it waited on and leaves the stored profile as

}  // namespace
}  // namespace tamrows::client
