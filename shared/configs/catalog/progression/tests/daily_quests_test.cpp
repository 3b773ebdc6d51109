/*
 * Pins how daily quests are sized, drawn, rewarded, picked by sprint day and stored. The tests
 * share a fixture holding a player profile at a fixed time and at level 10, which gives level
 * filters and level multipliers a known input. Random behaviour is checked by replay: the
 * generator state is copied, the code runs, and the same draws are repeated from the copy, so the
 * replay must make its calls in the same order as the generator. The storage test loads a
 * configuration first, since a record holds its exercise as an id that is turned back into the
 * loaded object.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/daily_quest_exercises.h"
#include "shared/configs/catalog/progression/daily_quests.h"
#include "shared/configs/catalog/progression/tests/support/progression_world.h"
#include "shared/configs/catalog/sequence_extensions.h"
#include "shared/configs/catalog/world/tests/support/config_model_test.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/rng.h"

namespace tamrows::configs {
namespace {

constexpr korv::Timestamp kNow{50'000'000};

class DailyQuestsTest : public testing::ConfigModelTest {
protected:
    // The base fixture is set up before the profile is built. Level 10 is what the level ranges in
    // the day generator test are measured against: {5, 10} fits, while {11, 0} and {1, 9} do not.
    void SetUp() override {
        ConfigModelTest::SetUp();
        world.emplace(kNow);
        world->inventory().level = 10;
    }
    void TearDown() override { world.reset(); }

    // Both ends of baseCount are 2, so the target does not depend on where in the range a draw
    // lands: it is 2 times the exercise's multiplier. The default level range {0, 0} sets no limit
    // that a level 10 player would miss.
    static DailyQuestGeneration Template(std::shared_ptr<DailyQuestExerciseData> exercise, IntRange levels = {0, 0}) {
        DailyQuestGeneration generation;
        generation.exercise = std::move(exercise);
        generation.baseCount = {2, 2};
        generation.levelRange = levels;
        return generation;
    }

    // Optional so that SetUp decides when the profile is built, after the base fixture, and
    // TearDown when it is dropped.
    std::optional<testing::ProgressionProfile> world;
};

// The target is the point at t within the range, times the multiplier, rounded and then raised to
// 1 if lower. With {10, 20}, t = 0.25 gives 10 + 2.5 = 12.5 and becomes 12, while t = 0.75 gives
// 17.5 and becomes 18; rounding halves up would give 13 for the first. An infinite multiplier also
// ends at 1 instead of a huge target.
TEST_F(DailyQuestsTest, TargetCountRoundsHalvesToEvenAndIsAtLeastOne) {
    const struct {
        IntRange range;
        float t;
        float multiplier;
        std::int32_t max;
    } cases[] = {
        {{10, 20}, 0.25f, 1.0f, 12},  // 12.5
        {{10, 20}, 0.75f, 1.0f, 18},  // 17.5
        {{0, 0}, 0.5f, 1.0f, 1},
        {{2, 2}, 0.0f, 0.4f, 1},  // 0.8
        {{10, 20}, 1.0f, 1.0f, 20},
        {{10, 20}, 2.0f, 1.0f, 20},  // t clamped
        {{2, 2}, 0.0f, std::numeric_limits<float>::infinity(), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DailyQuestExerciseData::TargetCount(c.range, c.t, c.multiplier), c.max) << c.t << " " << c.multiplier;
    }
}

// An entry holds from its own level until the next entry's level, so level 19 still uses the entry
// of level 1 and level 20 is the first to use 1.5.
TEST_F(DailyQuestsTest, CountMultiplierTakesTheEntryOfThePlayersLevel) {
    DailyQuestCollectCashExercise exercise;
    exercise.countMultiplier = {{1, 1.0f}, {20, 1.5f}};
    const struct {
        std::int32_t level;
        std::int32_t max;
    } cases[] = {{19, 2}, {20, 3}};  // 2 x 1, 2 x 1.5
    for (const auto& c : cases) {
        world->inventory().level = c.level;
        GeneratedQuestProgressBase quest;
        exercise.GenerateExercise(quest, 2);
        EXPECT_EQ(quest.max, c.max) << c.level;
    }
}

TEST_F(DailyQuestsTest, AutoCompleteIsCompleteAtOnceAndDrawsNothing) {
    DailyQuestAutoComplete exercise;
    RNG& rng = RNG::Instance();
    // A copy of the shared generator, not a reference, so it stays at the state before the
    // exercise ran.
    const RNG before = rng;
    GeneratedQuestProgressBase quest;
    exercise.GenerateExercise(quest, IntRange{5, 9});
    // The range 5 to 9 is ignored. With a target of 0 the quest counts as completed without any
    // progress.
    EXPECT_EQ(quest.max, 0);
    EXPECT_TRUE(quest.completed());
    RNG untouched = before;
    // Both generators draw once from what should be the same state. Had GenerateExercise drawn a
    // number, the shared one would be a step ahead and the values would differ.
    EXPECT_EQ(rng.Next(), untouched.Next());
}

TEST_F(DailyQuestsTest, SprintDayPicksItsGenerator) {
    DailyQuestsSprint sprint;
    for (std::int32_t i = 0; i < 5; ++i) sprint.elements.push_back(testing::MakeComponent<DailyQuestGenerator>(i + 1));
    // A sprint length other than 0 wraps the day: 9 % 7 = 2, 4 % 3 = 1, and 9 % -1 = 0. A length
    // of 0 must not reach the remainder; there the day itself is the index, held to the last of
    // the five generators, so day 9 gives 4 and day 3 stays 3.
    const struct {
        std::int32_t sprintDays;
        std::int32_t day;
        std::int32_t index;
    } cases[] = {{7, 9, 2}, {0, 9, 4}, {0, 3, 3}, {-1, 9, 0}, {3, 4, 1}};
    for (const auto& c : cases) {
        sprint.sprintDays = c.sprintDays;
        EXPECT_EQ(sprint.GeneratorOfDay(c.day), sprint.elements[static_cast<std::size_t>(c.index)].get())
            << c.sprintDays << " " << c.day;
    }
    // An empty list gives null, so neither the wrap nor the limit to the last element may index
    // into it.
    sprint.elements.clear();
    EXPECT_EQ(sprint.GeneratorOfDay(1), nullptr);
}

// Two fixed and three mandatory quests leave room for three of the fitting random ones; the queue
// is shuffled and its last two quests join the fixed ones. The request draws are replayed to pin
// their order: the partial shuffle of the candidates, then the shuffle of the queue.
TEST_F(DailyQuestsTest, DayGeneratorFillsFixedThenQueueThenMovesTheQueuesEnd) {
    auto fixed = testing::MakeComponent<DailyQuestCollectCashExercise>(1);
    auto other = testing::MakeComponent<DailyQuestSpendMoneyExercise>(3);
    auto tooHigh = testing::MakeComponent<DailyQuestSendPlaneExercise>(4);
    // The mandatory and random quests share one exercise object, so the points serve as the tag
    // that tells which template a generated quest came from.
    const auto withPoints = [](DailyQuestGeneration generation, std::int32_t points) {
        generation.points = points;
        return generation;
    };
    DailyQuestGenerator generator;
    // The third template starts at level 11 and is dropped for the level 10 player, which leaves
    // two fixed quests.
    generator.fixedQuests = {Template(fixed), Template(fixed), Template(tooHigh, {11, 0})};
    generator.mandatoryQuests = {withPoints(Template(other), 1), withPoints(Template(other), 2),
                                 withPoints(Template(other, {5, 10}), 3)};
    // Six candidates carry the points 10 to 15. The seventh template, added below, ends at level 9
    // and must not enter the draw, or the replayed shuffle would run over seven entries and give
    // another order.
    for (std::int32_t i = 0; i < 6; ++i) generator.randomQuests.push_back(withPoints(Template(other), 10 + i));
    generator.randomQuests.push_back(Template(tooHigh, {1, 9}));

    // Saved before Generate so that its draws can be repeated from the same state.
    const korv::Random saved = RNG::AsyncRandom();
    // The lists start with one and two stale entries. The sizes of 4 checked below hold only if
    // Generate discards them first.
    std::vector<DailyQuestProgress> active(1), queued(2);
    // Four active slots are asked for. The fixed quests fill two, and the other two come out of
    // the queue of six, which leaves four queued.
    generator.Generate(active, queued, 4);

    RNG::AsyncRandom() = saved;
    std::vector<std::int32_t> candidates = {10, 11, 12, 13, 14, 15};
    // Only three picks are made from the candidates, and the first three positions hold the
    // result. A full shuffle here would use more draws and put the queue shuffle out of step.
    Extensions::Shuffle(candidates, 3);
    std::vector<std::int32_t> queue = {1, 2, 3, candidates[0], candidates[1], candidates[2]};
    Extensions::Shuffle(queue);

    ASSERT_EQ(active.size(), 4u);
    ASSERT_EQ(queued.size(), 4u);
    EXPECT_EQ(active[0].exercise, fixed);
    EXPECT_EQ(active[1].exercise, fixed);
    // Quests leave the queue from its back, one at a time, so the last one becomes active first
    // and the active order is the reverse of the queue order.
    EXPECT_EQ(active[2].points, queue[5]);
    EXPECT_EQ(active[3].points, queue[4]);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(queued[i].points, queue[i]) << i;

    // Without room nothing random is drawn; with no active slots everything stays queued.
    generator.fixedQuests.clear();
    // The three mandatory quests already exceed a total of 2. They are all kept, because the total
    // limits how many random quests are added and does not cut the mandatory ones.
    generator.totalQuestCount = 2;
    generator.Generate(active, queued, 0);
    EXPECT_TRUE(active.empty());
    EXPECT_EQ(queued.size(), 3u);
}

TEST_F(DailyQuestsTest, SingleQuestKeepsTheFirstRewardAndAddsAnExistingSecond) {
    auto exercise = testing::MakeComponent<DailyQuestCollectCashExercise>(1);
    DailyQuestGeneration generation = Template(exercise);
    generation.points = 7;
    generation.firstRewardVariants = {ItemStack::Cash(5)};
    std::vector<DailyQuestProgress> list;
    // Each call appends one quest to the list and leaves the earlier ones as they are, so one
    // template can be changed between calls and the three results compared side by side.
    DailyQuestGenerator::GenerateSingleQuest(generation, list);
    generation.secondRewardVariants = {ItemStack::Money(3)};
    DailyQuestGenerator::GenerateSingleQuest(generation, list);
    generation.firstRewardVariants.clear();
    generation.secondRewardVariants.clear();
    DailyQuestGenerator::GenerateSingleQuest(generation, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].rewards, std::vector<ItemStack>{ItemStack::Cash(5)});
    EXPECT_EQ(list[1].rewards, (std::vector<ItemStack>{ItemStack::Cash(5), ItemStack::Money(3)}));
    EXPECT_EQ(list[2].rewards, std::vector<ItemStack>{ItemStack()});  // the empty first stack is kept
    EXPECT_EQ(list[1].points, 7);
    EXPECT_EQ(list[1].exercise, exercise);
    EXPECT_EQ(list[1].max, 2);
}

// Awarding reports success, while spending throws instead of returning false, so a price made of
// these points cannot pass as a mere lack of funds.
TEST_F(DailyQuestsTest, SprintPointsAreShownButNeverSpent) {
    DailyQuestsData data;
    std::int32_t after = -1;
    EXPECT_TRUE(data.Award(5, TransactionInfo{}, after));
    EXPECT_THROW(data.Spend(5, TransactionInfo{}, after), korv::InvalidOperationException);
    EXPECT_EQ(data.resourceCount(), 0);  // no daily-quest module
    EXPECT_EQ(data.GetSprint(), nullptr);
    data.sprintsBySegmentation = {std::make_shared<DailyQuestsSprint>(), std::make_shared<DailyQuestsSprint>()};
    EXPECT_EQ(data.GetSprint(), data.sprintsBySegmentation[0]);
}

// The stored record: the quest's own members first, then each base's, under their declared names;
// the exercise as its packed component id, and read back as the loaded exercise.
TEST_F(DailyQuestsTest, QuestRecordStoresItsFieldsByName) {
    auto data = Item<DailyQuestsData>(0x200);
    auto exercise = testing::MakeComponent<DailyQuestSpendCashExercise>(3, "cash");
    // The exercise must belong to a loaded item before the record is read back, because its stored
    // id is resolved against the loaded configuration.
    data->elements = {exercise};
    Load({data});
    DailyQuestProgress quest;
    quest.exercise = exercise;
    quest.points = 5;
    quest.current = 2;
    quest.max = 9;
    quest.itemId = static_cast<korv::ItemId>(0x200);
    quest.fileId = 3;
    const std::string json = korv::Serialization::ToJsonString(quest);
    // A null item is not written.
    EXPECT_EQ(json.find("\"item\""), std::string::npos) << json;
    const std::vector<std::string> order = {"\"points\"", "\"rewards\"", "\"exercise\"", "\"current\"",
                                            "\"itemId\"",  "\"fileId\"",  "\"max\""};
    // Each search starts at the previous hit, so the loop passes only when the names appear in the
    // listed order, not merely somewhere in the text.
    std::size_t at = 0;
    for (const std::string& name : order) {
        const std::size_t found = json.find(name, at);
        ASSERT_NE(found, std::string::npos) << name << " in " << json;
        at = found;
    }
    DailyQuestProgress read;
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(quest);
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    // Compares pointers: reading yields the loaded exercise itself, not an equal copy.
    EXPECT_EQ(read.exercise, exercise);
    EXPECT_EQ(read.points, 5);
    EXPECT_EQ(read.current, 2);
    EXPECT_EQ(read.max, 9);
    EXPECT_EQ(read.fileId, 3);
    EXPECT_EQ(read.itemId, quest.itemId);
}

}  // namespace
}  // namespace tamrows::configs
