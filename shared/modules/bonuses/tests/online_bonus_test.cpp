#include "shared/modules/bonuses/online_bonus.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/progression/tests/support/progression_module_world.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules {
namespace {

using configs::ItemStack;
using configs::LevelOnlineBonusStartup;
using korv::Duration;
using korv::Timestamp;
using testing::MakeComponent;
using testing::MakeItem;
using testing::ProgressionWorld;

// An online bonus of two start-ups open from level 1, each running an hour: the first with steps of
// 60 s (1 or 2 money, by start) and 120 s (1 or 2 cash), the second with one step of 30 s (5 or 6
// money).
class OnlineBonusTest : public ::testing::Test {
protected:
    OnlineBonusTest() {
        first = Startup(1, "first");
        first->steps = {Step(60, {ItemStack::Money(1), ItemStack::Money(2)}), Step(120, {ItemStack::Cash(1), ItemStack::Cash(2)})};
        second = Startup(2, "second");
        second->steps = {Step(30, {ItemStack::Money(5), ItemStack::Money(6)})};
        data = MakeItem<configs::OnlineBonusData>(0xA00, "onlineBonus");
        data->elements = {first, second};
        world.Start({data}, ProgressionWorld::kMonday);
    }
    static std::shared_ptr<LevelOnlineBonusStartup> Startup(std::int32_t fileId, const char* name) {
        auto startup = MakeComponent<LevelOnlineBonusStartup>(fileId, name);
        startup->minLevel = 1;
        startup->maxLevel = 0;
        startup->duration = Duration::Hours(1);
        return startup;
    }
    static configs::OnlineBonusStartup::Step Step(std::int32_t seconds, std::vector<ItemStack> rewards) {
        configs::OnlineBonusStartup::Step step;
        step.duration = Duration::Seconds(seconds);
        step.rewards = std::move(rewards);
        return step;
    }
    OnlineBonus& bonus() { return world.Module<OnlineBonus>(); }

    void Start(const std::shared_ptr<LevelOnlineBonusStartup>& startup) {
        OnlineBonus::Start request;
        request.startup = startup;
        world.Run(request);
    }
    void Online(std::int32_t seconds) {
        OnlineBonus::Update request;
        request.delta = Duration::Seconds(seconds);
        world.Run(request);
    }
    std::vector<ItemStack> Take(std::int32_t step) {
        OnlineBonus::TakeReward request;
        request.step = step;
        return world.Answer<Inventory::RewardsResponse>(request).rewards;
    }
    std::vector<ItemStack> Finish() {
        OnlineBonus::Finish request;
        return world.Answer<Inventory::RewardsResponse>(request).rewards;
    }
    // Moves the clock past the running bonus's end; nothing when none runs.
    void PassTheEnd() {
        if (!bonus().endTime.Passed()) world.profile->AdvanceTime(bonus().endTime - world.now() + Duration::Seconds(1));
    }

    ProgressionWorld world;
    std::shared_ptr<LevelOnlineBonusStartup> first;
    std::shared_ptr<LevelOnlineBonusStartup> second;
    std::shared_ptr<configs::OnlineBonusData> data;
};

// A step is reached once the reported time covers the durations up to it: with 60 s and 120 s,
// 179 s reach one and 180 s both; a zero or negative report adds nothing.
TEST_F(OnlineBonusTest, StepsAreReachedByTheSummedDurations) {
    struct Case {
        std::vector<std::int32_t> reports;
        std::int32_t steps;
        std::int32_t online;
    };
    for (const Case& c : {Case{{179}, 1, 179}, Case{{180}, 2, 180}, Case{{59}, 0, 59}, Case{{60}, 1, 60}, Case{{100, 80}, 2, 180},
                          Case{{-50, 0, 59}, 0, 59}, Case{{1000}, 2, 1000}}) {
        SCOPED_TRACE(c.reports.front());
        PassTheEnd();
        Start(first);
        for (const std::int32_t seconds : c.reports) Online(seconds);
        EXPECT_EQ(bonus().currentStep, c.steps);
        EXPECT_EQ(bonus().totalOnlineTime, Duration::Seconds(c.online));
        EXPECT_EQ(bonus().CanTakeReward(), c.steps > 0);
    }
}

// Successive starts of one start-up give each step's alternatives in turn (cyclically); another
// start-up starts its count again and gives the first alternatives.
TEST_F(OnlineBonusTest, EachStartOfAStartupGivesTheNextAlternative) {
    struct Case {
        std::shared_ptr<LevelOnlineBonusStartup> startup;
        std::vector<ItemStack> first;
        std::int32_t starts;
    };
    for (const Case& c : {Case{first, {ItemStack::Money(1)}, 1}, Case{first, {ItemStack::Money(2)}, 2},
                          Case{first, {ItemStack::Money(1)}, 3}, Case{second, {ItemStack::Money(5)}, 1},
                          Case{first, {ItemStack::Money(1)}, 1}}) {
        Start(c.startup);
        EXPECT_EQ(bonus().totalStartCount, c.starts);
        Online(600);
        EXPECT_EQ(Take(0), c.first);
        PassTheEnd();
        const std::vector<ItemStack> rest = Finish();
        if (c.startup == first) {
            EXPECT_EQ(rest, std::vector<ItemStack>{c.starts == 2 ? ItemStack::Cash(2) : ItemStack::Cash(1)});
        } else {
            EXPECT_TRUE(rest.empty());
        }
    }
}

// Collecting is refused for a step not reached (the step equal to currentStep, even one second
// short) and for a collected step; a negative step is refused by the bit array before anything
// is paid.
TEST_F(OnlineBonusTest, OnlyAReachedStepCanBeCollectedOnce) {
    Start(first);
    Online(179);
    EXPECT_EQ(ProgressionWorld::Refusal([&] { Take(1); }), "Can`t take reward at step 1");
    EXPECT_EQ(ProgressionWorld::Refusal([&] { Take(5); }), "Can`t take reward at step 5");
    EXPECT_EQ(Take(0), std::vector<ItemStack>{ItemStack::Money(1)});
    EXPECT_EQ(ProgressionWorld::Refusal([&] { Take(0); }), "Reward already taken");
    EXPECT_THROW(Take(-1), korv::IndexOutOfRangeException);
    EXPECT_EQ(world.inventory().money(), 1);
    EXPECT_EQ(bonus().takenRewards->GetBackingData(), std::vector<std::uint8_t>{1});
    EXPECT_FALSE(bonus().CanTakeReward());
}

// Finish is refused before the end; after it the reached, uncollected steps are awarded (from the
// highest down, their bits untouched) and the bonus ends; a second Finish changes nothing.
TEST_F(OnlineBonusTest, FinishAwardsWhatIsLeftAfterTheEnd) {
    Start(first);
    Online(200);
    world.profile->AdvanceTime(Duration::Minutes(59));
    EXPECT_EQ(ProgressionWorld::Refusal([&] { Finish(); }), "Online not finished yet");
    PassTheEnd();
    EXPECT_EQ(Finish(), (std::vector<ItemStack>{ItemStack::Cash(1), ItemStack::Money(1)}));
    EXPECT_EQ(bonus().endTime, Timestamp::Null);
    EXPECT_EQ(bonus().takenRewards->GetBackingData(), std::vector<std::uint8_t>{0});
    EXPECT_TRUE(Finish().empty());
}

// A stored step count far past the start-up's steps (a corrupt profile) is looked at only within
// the steps: the queries and Finish answer at once and award each uncollected step once.
TEST_F(OnlineBonusTest, AStoredStepCountPastTheStepsIsBoundedByThem) {
    Start(first);
    Online(60);
    Take(0);
    bonus().currentStep = std::numeric_limits<std::int32_t>::max();
    EXPECT_TRUE(bonus().CanTakeReward());
    PassTheEnd();
    EXPECT_EQ(Finish(), std::vector<ItemStack>{ItemStack::Cash(1)});
    bonus().currentStep = std::numeric_limits<std::int32_t>::min();
    EXPECT_FALSE(bonus().CanTakeReward());
}

// A start is refused while the running bonus has not ended (its steps would be lost unpaid), as
// the start-up's own check tells the client; after the end a start-up limited to 1 start more
// starts twice in a row and then ends without change.
TEST_F(OnlineBonusTest, AStartWaitsForTheEndAndForTheStartupsLimit) {
    first->maxStartCount = 1;
    Start(first);
    Online(60);
    const Timestamp end = bonus().endTime;
    EXPECT_FALSE(first->IsStartupPossible());
    EXPECT_FALSE(second->IsStartupPossible());
    for (const auto& startup : {first, second}) {
        EXPECT_EQ(ProgressionWorld::Refusal([&] { Start(startup); }), "Online bonus is still running");
    }
    EXPECT_EQ(bonus().startup, first);
    EXPECT_EQ(bonus().endTime, end);
    EXPECT_EQ(bonus().currentStep, 1);

    PassTheEnd();
    EXPECT_TRUE(first->IsStartupPossible());
    Start(first);
    EXPECT_EQ(bonus().totalStartCount, 2);
    PassTheEnd();
    EXPECT_FALSE(first->IsStartupPossible());
    EXPECT_TRUE(second->IsStartupPossible());
    Start(first);
    EXPECT_EQ(bonus().totalStartCount, 2);
    EXPECT_TRUE(bonus().endTime.Passed());
}

// The module answers the start-up rules' facts; validation clears a negative online time and gives
// a running bonus whose start-up vanished the first start-up open to the player.
TEST_F(OnlineBonusTest, FactsAndValidation) {
    Start(second);
    const configs::IOnlineBonusFacts* facts = configs::IOnlineBonusFacts::Of(*world.profile);
    ASSERT_NE(facts, nullptr);
    EXPECT_EQ(facts->startup(), second.get());
    EXPECT_EQ(facts->endTime(), bonus().endTime);
    EXPECT_EQ(facts->totalStartCount(), 1);

    bonus().totalOnlineTime = Duration::Seconds(-5);
    bonus().Validate();
    EXPECT_EQ(bonus().totalOnlineTime, Duration::Zero);
    bonus().startup = nullptr;
    bonus().Validate();
    EXPECT_EQ(bonus().startup, nullptr) << "no online time yet";
    Online(0);
    bonus().totalOnlineTime = Duration::Seconds(10);
    bonus().Validate();
    EXPECT_EQ(bonus().startup, first);
}

// The stored document uses the persisted keys in declared order: the start-up as its packed
// component id and the taken steps as bytes; it reads back.
TEST_F(OnlineBonusTest, TheStoredStateUsesItsPersistedKeys) {
    using ::tamrows::testing::StoredDocument;
    using ::tamrows::testing::StoredElement;
    Start(first);
    Online(90);
    Take(0);
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(bonus());
    const StoredDocument stored(bytes);
    EXPECT_EQ(stored.Elements(), (std::vector<StoredElement>{{"startup", BSON_TYPE_INT64},
                                                             {"endTime", BSON_TYPE_INT32},
                                                             {"totalOnlineTime", BSON_TYPE_INT32},
                                                             {"totalStartCount", BSON_TYPE_INT32},
                                                             {"currentStep", BSON_TYPE_INT32},
                                                             {"takenRewards", BSON_TYPE_BINARY}}));
    OnlineBonus read;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    EXPECT_EQ(read.startup, first);
    EXPECT_EQ(read.endTime, bonus().endTime);
    EXPECT_EQ(read.totalOnlineTime, Duration::Seconds(90));
    EXPECT_EQ(read.currentStep, 1);
    ASSERT_TRUE(read.takenRewards);
    EXPECT_TRUE((*read.takenRewards)[0]);

    // Before the first start nothing is stored, and the empty document reads back as null, so a
    // loaded profile writes the same document again.
    const std::vector<std::uint8_t> fresh = korv::Serialization::Serialize(OnlineBonus());
    EXPECT_TRUE(StoredDocument(fresh).Elements().empty());
    OnlineBonus again;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(fresh), again);
    EXPECT_FALSE(again.takenRewards);
    EXPECT_EQ(korv::Serialization::Serialize(again), fresh);
}

}  // namespace
}  // namespace tamrows::modules
