#include <gtest/gtest.h>

#include <vector>

#include "shared/configs/catalog/world/tests/support/world_rules.h"
#include "shared/configs/live/events/tests/support/event_kind_test.h"
#include "shared/configs/live/expeditions/expedition_events.h"

namespace tamrows::configs {
namespace {

using Decor = UpgradeDecorEventData;

// Puts the PlayerMap stand-in among the modules before the world's profile is made.
struct PlayerMapRegistered {
    // The fixture is built anew for each test, while the function-local static lets the
    // registration run once per process.
    PlayerMapRegistered() {
        static const bool registered =
            (testing::RegisterSharedLogicOnce(), korv::ModuleBase::Register<testing::PlayerMapStandIn>(), true);
        (void)registered;
    }
};

// A zero cost or reward leaves its list empty, so State(5, 0) is an upgrade for 5 that has nothing
// to collect.
Decor::StateInfo State(std::int32_t cost, std::int32_t reward) {
    Decor::StateInfo state;
    if (cost > 0) state.upgradeCost = {ItemStack::Money(cost)};
    if (reward > 0) state.rewards = {ItemStack::Money(reward)};
    return state;
}

// Bases are constructed in the order listed, so PlayerMapRegistered has to stay ahead of
// EventKindTest.
class UpgradeDecorEventTest : private PlayerMapRegistered, public testing::EventKindTest<Decor> {
protected:
    // A decor of `rewards.size()` states placed as object 7 at state 0; state i pays rewards[i].
    void LoadDecor(const std::vector<std::int32_t>& rewards) {
        decor = testing::MakeItem<UpgradeDecorData>(0x340, "fountain");
        decor->states.resize(rewards.size());
        auto upgrade = testing::MakeItem<Decor>(0x341, "upgrade");
        upgrade->currentDecor = decor;
        Decor::StateDecorInfo info;
        info.decor = decor;
        for (const std::int32_t reward : rewards) info.states.push_back(State(5, reward));
        upgrade->decorsInfo = {info};
        Load(upgrade);
        event->DoStart(*record);
        map().Place(7, decor->itemId);
        map().upgradeStates[decor.get()] = 0;
    }
    testing::PlayerMapStandIn& map() { return world.GetModule<testing::PlayerMapStandIn>(false); }
    std::string Failure(const std::string& action, std::int32_t p = 0) {
        return testing::FailureOf([&] { Act(action, p); });
    }

    std::shared_ptr<UpgradeDecorData> decor;
};

TEST_F(UpgradeDecorEventTest, ActionsAreRefusedWithTheirTexts) {
    LoadDecor({0, 10, 100});
    GiveMoney(10);
    EXPECT_NE(Failure("Jump").find("Unexpected action Jump"), std::string::npos);
    EXPECT_EQ(Failure("7"), "") << "a number of no action does nothing";
    EXPECT_NE(Failure("CollectAward", 1).find("Cannot collect decor award for state 1"), std::string::npos) << "above the state";
    EXPECT_NE(Failure("1", 0).find("Cannot collect decor award for state 0"), std::string::npos) << "no rewards";
    // Two upgrades at 5 each, the first sent by name and the second by number, use up the 10 and
    // bring the decor from state 0 to 2.
    EXPECT_EQ(Failure("Upgrade"), "");
    EXPECT_EQ(Failure("0"), "");
    EXPECT_EQ(decor->CurrentState(), 2);
    EXPECT_EQ(money(), 0);
    EXPECT_NE(Failure("Upgrade").find("Can't upgrade decor "), std::string::npos) << "the last state";
}

TEST_F(UpgradeDecorEventTest, TheEndPaysTheReachedStatesNotCollected) {
    LoadDecor({0, 10, 100});
    GiveMoney(10);
    Act("Upgrade");
    Act("Upgrade");
    Act("CollectAward", 1);
    EXPECT_EQ(money(), 10);
    GameEventCompletionResponse response;
    response.ResponsePreProcess();
    event->EventCompleted(*record, response);
    // The upgrades spent 10, collecting state 1 gave 10 back, and completion adds the 100 of state
    // 2. State 0 pays nothing, so a single uncollected award is listed.
    EXPECT_EQ(money(), 110);
    ASSERT_EQ(response.uncollectedAwards.size(), 1u);
    EXPECT_EQ(response.uncollectedAwards[0].amount, 100);
}

TEST_F(UpgradeDecorEventTest, RewardsOfStatesPastTheStoredBitsAreSeen) {
    LoadDecor({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    // The state is set directly, with no upgrades paid for. Marking states 0 to 7 below then
    // leaves just 8 and 9 open.
    map().upgradeStates[decor.get()] = 9;
    auto& storage = Storage<UpgradeDecorProgress>();
    for (std::int32_t state = 0; state < 8; ++state) storage.rewardsProgress.Set(state, true);
    EXPECT_TRUE(event->CanCollectRewards()) << "states 8 and 9 are still to collect";
    EXPECT_FALSE(event->HasAllRewardsReceived());
    Act("CollectAward", 8);
    Act("CollectAward", 9);
    EXPECT_FALSE(event->CanCollectRewards());
    EXPECT_TRUE(event->HasAllRewardsReceived());
}

}  // namespace
}  // namespace tamrows::configs
