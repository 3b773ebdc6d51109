/*
 * Checks how event scoring systems count score, release award lines and settle what is left when
 * an event ends. The tests load an event, mark its record active so that its components have
 * storage, set or earn a score, and then claim. Lines are reached in order of their score, and the
 * level is the number already collected. The quest system additionally draws its points from
 * completed expedition tasks. The last test serializes a record to show that the component
 * storages travel with it.
 */
#include "shared/configs/live/events/scoring_systems.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/live/events/ratings.h"
#include "shared/configs/live/events/tests/support/event_world.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/tests/support/expedition_stand_in.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/economy/tests/support/economy_world.h"
#include "shared/economy/transaction_info.h"

namespace tamrows::configs {
namespace {

using korv::Timestamp;

// An event kind whose custom score the test sets.
class ScoredEvent : public GameEventData {
public:
    std::int32_t score = 0;
    std::int32_t GetCustomScore(const GameEventCustomScoringSystem&) const override { return score; }
    // The member lists are empty, so reflection knows the base class but not score; the field is
    // for the tests alone.
    BOOST_DESCRIBE_CLASS(ScoredEvent, (GameEventData), (), (), ())
};

// A node kind without rules of its own.
class PlainNode : public ENodeServerSideLogic {
public:
    BOOST_DESCRIBE_CLASS(PlainNode, (ENodeServerSideLogic), (), (), ())
};

// Each line pays as much money as the score it needs, so the balance shows which lines were paid:
// 10, 20 and 30 together give 60.
std::vector<GameEventScoreAward> Lines(std::vector<std::int32_t> scores) {
    std::vector<GameEventScoreAward> lines;
    for (const std::int32_t score : scores) {
        GameEventScoreAward line;
        line.score = score;
        line.awards = {ItemStack::Currency(CurrencyType::Money, score)};
        lines.push_back(std::move(line));
    }
    return lines;
}

// Puts the Expedition stand-in among the modules before the world's profile is made.
struct ExpeditionStandInRegistered {
    ExpeditionStandInRegistered() {
        static const bool registered = (testing::RegisterSharedLogicOnce(), korv::ModuleBase::Register<testing::ExpeditionStandIn>(), true);
        (void)registered;
    }
};

class ScoringSystemsTest : private ExpeditionStandInRegistered, public testing::EventTest {
protected:
    ScoringSystemsTest() : EventTest(Timestamp(1000)) {
        world.status().logEnabled = true;
        IEconomyBalance::SetCurrent(std::make_shared<::tamrows::testing::TestBalance>());
    }
    ~ScoringSystemsTest() override { IEconomyBalance::SetCurrent(nullptr); }

    // Makes the event's record Active, so its components have storage slots.
    void Run(const GameEventData& event) { world.events.Record(event).state = GameEventProgressState::Active; }

    // The statistics lines sent since the last call that name `name`.
    std::vector<std::string> Stats(const std::string& name) {
        std::vector<std::string> found;
        for (const std::string& line : world.status().debugLines) {
            if (line.find(name) != std::string::npos) found.push_back(line);
        }
        // Clears all lines, including those that did not match. A second call for another name
        // finds only what was sent in between.
        world.status().debugLines.clear();
        return found;
    }
};

TEST_F(ScoringSystemsTest, AClaimCollectsEveryReachableLineOrOneDependingOnTheMode) {
    auto custom = testing::MakeComponent<GameEventCustomScoringSystem>(1, "custom");
    custom->scoreAwards = Lines({10, 20, 30});
    auto tokens = testing::MakeComponent<GameEventTokenScoringSystem>(2, "tokens");
    tokens->scoreAwards = Lines({10, 20, 30});
    auto event = testing::MakeEvent<ScoredEvent>(0x100, {custom, tokens});
    event->score = 35;
    configs.Reload({event});
    Run(*event);
    // The token amount is kept in the slot of the component's file id inside the event's record,
    // so it is written there, whereas the custom system asks the event for its score.
    world.events.Record(*event).GetComponentStorage(tokens->fileId)->GetOrCreateNew<TokenScoringSystemData>().amount = 35;

    // A score of 35 reaches all three lines, and this system takes them in one claim: level 3 and
    // 60 money.
    custom->ClaimReward();
    EXPECT_EQ(custom->level(), 3);
    EXPECT_EQ(world.inventory().money(), 60);
    const std::vector<std::string> lines = Stats("get_award_from_line");
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The award number in the statistics counts from 0 and matches the order of the lines,
        // while the score reported is the full 35 each time.
        EXPECT_NE(lines[i].find("nmb_award: " + std::to_string(i)), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("scores: 35"), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("line_type: Default"), std::string::npos) << lines[i];
    }

    struct Claim {
        std::int32_t level;
        bool complete;
    };
    // The token system takes one line per claim although 35 reaches all of them. The completion
    // line is sent only with the claim that takes the last one.
    for (const Claim claim : {Claim{1, false}, Claim{2, false}, Claim{3, true}}) {
        world.status().debugLines.clear();
        tokens->ClaimReward();
        EXPECT_EQ(tokens->level(), claim.level);
        EXPECT_EQ(Stats("award_line_complete").size(), claim.complete ? 1u : 0u) << claim.level;
    }
    EXPECT_FALSE(tokens->ClaimNextReward(nullptr, false, true)) << "every line is collected";
}

TEST_F(ScoringSystemsTest, ScoresCannotBeSpentAndTheSimpleCounterCountsOnlyARunningEvent) {
    auto simple = testing::MakeComponent<GameEventSimpleScoringSystem>(1, "simple");
    auto tokens = testing::MakeComponent<GameEventTokenScoringSystem>(2, "tokens");
    auto event = testing::MakeEvent(0x100, {simple, tokens});
    configs.Reload({event});
    const TransactionInfo info;
    // Both systems must refuse in the same way, with the exception type and the message checked
    // together.
    for (GameEventScoringSystem* system : std::initializer_list<GameEventScoringSystem*>{simple.get(), tokens.get()}) {
        std::int32_t after = -1;
        try {
            system->Spend(1, info, after);
            ADD_FAILURE() << "spent";
        } catch (const korv::NotSupportedException& error) {
            EXPECT_STREQ(error.what(), "Game event score cannot be subtracted");
        }
    }

    std::int32_t after = -1;
    // Without an active record there is no storage to count in, so the award is declined and the
    // output keeps its -1.
    EXPECT_FALSE(simple->Award(5, info, after)) << "the event is not running";
    EXPECT_EQ(simple->resourceCount(), 0);
    EXPECT_EQ(after, -1);
    Run(*event);
    EXPECT_TRUE(simple->Award(5, info, after));
    EXPECT_TRUE(simple->Award(2, info, after));
    EXPECT_EQ(after, 7);
    EXPECT_EQ(simple->resourceCount(), 7);
}

TEST_F(ScoringSystemsTest, AtTheEndAQuestSystemPaysLinesOfCompletedUncollectedTasksWithoutRatingScore) {
    auto first = testing::MakeComponent<PlainNode>(1, "first");
    auto second = testing::MakeComponent<PlainNode>(2, "second");
    auto third = testing::MakeComponent<PlainNode>(3, "third");
    auto expedition = testing::MakeItem<ExpeditionData>(0x200, "expedition");
    expedition->elements = {first, second, third};
    auto ratings = testing::MakeItem<RatingsGlobalConfig>(0x300, "ratings");

    auto quests = testing::MakeComponent<GameEventQuestScoringSystem>(1, "quests");
    quests->extraPoints.resize(1);
    // The points of the tasks add up to 10, 25 and 125. With the first two completed the total is
    // 25, which reaches the lines at 10 and 25 but not the one at 200.
    quests->extraPoints[0].tasks = {{first, 10}, {second, 15}, {third, 100}};
    quests->scoreAwards = Lines({10, 25, 200});
    (*quests->scoreAwards)[1].awards.push_back(ItemStack::Special(ratings.get(), 50));
    auto event = testing::MakeEvent(0x100, {quests});
    configs.Reload({event, expedition, ratings});
    Run(*event);
    auto& expeditions = world.GetModule<testing::ExpeditionStandIn>(false);
    ExpeditionProgress& progress = expeditions.Start(*expedition);
    progress.completed.Set(first->fileId, true);
    progress.completed.Set(second->fileId, true);

    InteractWithComponent collect;
    collect.p = 0;
    // The second task is switched off during the collection so that only the first one is
    // collected. Switched on again, it is completed but uncollected, which is the state the end of
    // the event has to handle.
    progress.completed.Set(second->fileId, false);
    quests->Interact(collect);
    progress.completed.Set(second->fileId, true);
    EXPECT_EQ(quests->resourceCount(), 10) << "the first task was collected";
    // The total includes completed tasks not collected yet, 10 + 15, whereas resourceCount holds
    // only the 10 already collected.
    EXPECT_EQ(quests->CalculateTotalPoints(), 25);
    EXPECT_TRUE(quests->NeedShowExclamationMark());

    GameEventCompletionResponse response;
    EXPECT_TRUE(quests->EventCompleted(world.events.Record(*event), response).IsCompleted());
    // Settlement goes by the total of 25, not by the collected 10; with 10 alone the second line
    // would have been lost.
    EXPECT_EQ(quests->level(), 2) << "lines 10 and 25 are reachable with all earned points";
    ASSERT_EQ(response.uncollectedAwards.size(), 2u);
    EXPECT_EQ(response.uncollectedAwards[0], ItemStack::Currency(CurrencyType::Money, 10));
    EXPECT_EQ(response.uncollectedAwards[1], ItemStack::Currency(CurrencyType::Money, 25)) << "no rating score";
    // The awards are really paid, 10 + 25, and not only listed in the response.
    EXPECT_EQ(world.inventory().money(), 35);

    collect.p = 1;
    EXPECT_THROW(quests->Interact(collect), korv::ArgumentOutOfRangeException);
}

// The scoring systems' storages travel in the event's record (the record of a claimed line is
// sent to the client and saved with the profile).
TEST(ScoringSystemStorages, TravelInTheEventsRecord) {
    // This test has no fixture, so it has to register the shared logic itself before it makes
    // components.
    testing::RegisterSharedLogicOnce();
    const auto tokens = testing::MakeComponent<GameEventTokenScoringSystem>(1, "tokens");
    const auto simple = testing::MakeComponent<GameEventSimpleScoringSystem>(2, "simple");
    const auto quests = testing::MakeComponent<GameEventQuestScoringSystem>(3, "quests");
    GameEventProgress record;
    // As in Run, the record has to be active before its component slots can be used.
    record.state = GameEventProgressState::Active;
    auto& tokenData = record.GetComponentStorage(tokens->fileId)->GetOrCreateNew<TokenScoringSystemData>();
    tokenData.level = 2;
    tokenData.amount = 35;
    record.GetComponentStorage(simple->fileId)->GetOrCreateNew<SimpleScoringSystemData>().score = 7;
    record.GetComponentStorage(quests->fileId)->GetOrCreateNew<QuestScoringSystemData>().collected = {1, 2};
    auto copy = korv::Serialization::Deserialize<GameEventProgress>(korv::Serialization::Serialize(record));
    // GetOrCreateNew would supply a new storage if the old one had been lost, so the check relies
    // on the particular values set above and not on a storage merely being there.
    EXPECT_EQ(copy.GetComponentStorage(tokens->fileId)->GetOrCreateNew<TokenScoringSystemData>().level, 2);
    EXPECT_EQ(copy.GetComponentStorage(tokens->fileId)->GetOrCreateNew<TokenScoringSystemData>().amount, 35);
    EXPECT_EQ(copy.GetComponentStorage(simple->fileId)->GetOrCreateNew<SimpleScoringSystemData>().score, 7);
    EXPECT_EQ(copy.GetComponentStorage(quests->fileId)->GetOrCreateNew<QuestScoringSystemData>().collected, (std::vector<std::int32_t>{1, 2}));
}

}  // namespace
}  // namespace tamrows::configs
