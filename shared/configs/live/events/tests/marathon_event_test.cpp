/*
 * Checks the marathon event: slots filled with quests, one of which can be selected, counted,
 * completed, abandoned or sped up. The fixture loads a small marathon and starts it once; the
 * tests then send actions through Do and look at the stored progress. A selected quest leaves its
 * slot empty, and completing or cancelling it refills the empty slots from their pools. The timer
 * of a quest has two meanings: the end of a cooldown while it sits in a slot, and the deadline
 * once it is selected.
 */
#include "shared/configs/live/events/marathon_event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/progression/daily_quest_exercises.h"
#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/events/tests/support/event_kind_test.h"
#include "shared/framework/core/random.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::configs {
namespace {

using korv::Duration;

// Seeds the random generator of the requests. The refill test builds a second generator from the
// same seed to predict a draw.
constexpr std::int32_t kSeed = 11;

// A marathon of two pools: pool 0 owns slots 0 and 1 and draws "a" or "b" (weights 1 and 3; "c"
// needs level 99), pool 1 owns slot 2 and draws "c". The slots start with "a", "b" and, clamped,
// "b" again. Every quest counts money spent, 5 to 5 of it, within one hour, for 10 or 20 points.
class MarathonTest : public testing::EventKindTest<MarathonGameEventData> {
protected:
    // The configs have to be complete before Load, and the record prepared before DoStart, which
    // fills the slots.
    void SetUp() override {
        for (std::int32_t index = 0; index < 3; ++index) {
            auto exercise = testing::MakeComponent<DailyQuestSpendMoneyExercise>(index + 1, std::string(1, static_cast<char>('a' + index)));
            exercises.push_back(exercise);
            quests->elements.push_back(exercise);
        }
        auto marathon = testing::MakeItem<MarathonGameEventData>(0x300, "marathon");
        MarathonQuestPool first;
        first.questCount = 2;
        // The level of 99 keeps "c" out of pool 0's draws for the test player, while pool 1 offers
        // it without a level.
        first.quests = std::vector<MarathonQuestConfig>{Config(0, 1), Config(1, 3), Config(2, 1, 99)};
        MarathonQuestPool second;
        second.questCount = 1;
        second.quests = std::vector<MarathonQuestConfig>{Config(2, 1)};
        marathon->questPools = std::vector<MarathonQuestPool>{first, second};
        // Two entries for three slots: slot 2 has no entry of its own and takes the last one, "b".
        marathon->initialQuests = std::vector<MarathonQuestConfig>{Config(0, 1), Config(1, 1)};
        // The list is indexed by speedup type, so it needs one entry more than the value of
        // Respawnable for that index to exist.
        global->speedupTypes.resize(static_cast<std::size_t>(SpeedupType::Respawnable) + 1);
        global->speedupPrices = {{Duration::Hours(24), Duration::Hours(1)}};
        Load(marathon, {scoring}, {quests, global});
        // Sent searches the debug lines of the status, so logging is switched on before the first
        // action.
        world.status().logEnabled = true;
        // Both bits are set beforehand so that a test can see the start clear the lowest one and
        // leave the other alone.
        record->tutorialMask = 0b11;
        Run([&] { event->DoStart(*record); });
    }

    // The range of 5 to 5 fixes the count, and the timer is fixed too. Of the values set here only
    // the reward, 10 or 20, is left to chance.
    MarathonQuestConfig Config(std::size_t exercise, std::int32_t weight, std::int32_t minLevel = 0) {
        MarathonQuestConfig config;
        config.generator = exercises[exercise];
        config.weight = weight;
        config.minLevel = minLevel;
        config.timer = Duration::Hours(1);
        config.reward = std::vector<std::int32_t>{10, 20};
        config.baseCount = IntRange{5, 5};
        return config;
    }
    // Runs the rules inside a request, as the module does.
    template <class F>
    void Run(F body) {
        // Each call passes the same seed, so the draws of an action don't depend on how many
        // actions ran before it.
        testing::InRequest(kSeed, body);
    }
    // p is the slot, or -1 for the selected quest when abandoning. cash is the amount offered for
    // a paid action.
    void Do(const std::string& action, std::int32_t p = 0, std::int32_t cash = 0) {
        Run([&] { Act(action, p, 0, cash); });
    }
    // Returns an empty string on success. The action is really carried out then, so a check for ""
    // also changes the state for the lines after it.
    std::string FailureOf(const std::string& action, std::int32_t p = 0) {
        return testing::FailureOf([&] { Do(action, p); });
    }
    MarathonProgress& storage() { return Storage<MarathonProgress>(); }
    // Null stands for an empty slot, whereas a slot number outside the list throws from at().
    const DailyQuestExerciseData* generatorAt(std::size_t slot) {
        const auto& quest = storage().quests.at(slot);
        return quest ? quest->quest.get() : nullptr;
    }
    // Money spent, as the inventory raises it; true when the record reported a change.
    bool Spend(std::int32_t amount) {
        // Starts as false, so a true result can only come from the delivery.
        bool changed = false;
        DeliverToGameEvent(*event, *record, Inventory::ItemStackSpending{TransactionInfo{}, ItemStack::Money(amount)}, changed);
        return changed;
    }
    std::int32_t cash() { return world.inventory().cash(); }
    // A statistics event of that name (as the event service spells it) was sent.
    bool Sent(const std::string& name) {
        for (const std::string& line : world.status().debugLines) {
            if (line.find(name) != std::string::npos) return true;
        }
        return false;
    }

    std::shared_ptr<DailyQuestsData> quests = testing::MakeItem<DailyQuestsData>(0x200, "quests");
    // Index 0 is "a", 1 is "b" and 2 is "c". Config takes the same index.
    std::vector<std::shared_ptr<DailyQuestSpendMoneyExercise>> exercises;
    std::shared_ptr<GameEventSimpleScoringSystem> scoring = testing::MakeComponent<GameEventSimpleScoringSystem>(9, "score");
    std::shared_ptr<GlobalConfigs> global = testing::MakeItem<GlobalConfigs>(0x20, "global");
};

TEST_F(MarathonTest, TheStartFillsEverySlotFromTheClampedInitialQuestsWithoutCooldown) {
    EXPECT_EQ(event->totalQuestCount(), 3);
    ASSERT_EQ(storage().quests.size(), 3u);
    // The index into the initial quests is held at the last entry: slots 0, 1 and 2 read entries
    // 0, 1 and 1.
    const DailyQuestExerciseData* expected[] = {exercises[0].get(), exercises[1].get(), exercises[1].get()};
    for (std::size_t slot = 0; slot < 3; ++slot) {
        const MarathonQuestProgress& quest = *storage().quests[slot];
        EXPECT_EQ(quest.quest.get(), expected[slot]) << slot;
        // A null timer means no cooldown, so the first quests can be selected at once.
        EXPECT_TRUE(quest.timer.IsNull()) << slot;
        EXPECT_EQ(quest.duration, Duration::Hours(1));
        EXPECT_EQ(quest.max, 5);
        EXPECT_TRUE(quest.scoreAward == 10 || quest.scoreAward == 20) << quest.scoreAward;
        EXPECT_EQ(quest.exercise, nullptr) << "the generator is kept in the marathon's own field";
    }
    EXPECT_EQ(storage().selected, nullptr);
    EXPECT_EQ(record->tutorialMask, 0b10) << "the marathon tutorial shows again";
    EXPECT_FALSE(event->hudIcon());
    EXPECT_EQ(event->fixedSpeedupCost(), 1);
}

TEST_F(MarathonTest, TheActionsRefuseWhatTheStateDoesNotAllow) {
    EXPECT_EQ(FailureOf(MarathonGameEventData::CompleteQuest), "No complete active quest") << "nothing selected";
    Do(MarathonGameEventData::SelectActiveQuest, 0);
    EXPECT_EQ(FailureOf(MarathonGameEventData::SelectActiveQuest, 1), "Quest already selected");
    EXPECT_EQ(FailureOf(MarathonGameEventData::CompleteQuest), "No complete active quest") << "0 of 5";
    // Cancelling through -1 clears the selection. Without it the next select would be refused as a
    // second one.
    Do(MarathonGameEventData::AbandonQuest, -1);
    Do(MarathonGameEventData::SelectActiveQuest, 1);
    EXPECT_EQ(FailureOf(MarathonGameEventData::AbandonQuest, -1), "") << "the selected quest can be cancelled";
    // The slot is emptied by hand, since the refill after an abandon leaves none empty.
    storage().quests[2] = nullptr;
    EXPECT_EQ(FailureOf(MarathonGameEventData::SelectActiveQuest, 2), "Cannot select null task");

    // 3 is the first index past the slots and -2 the first below the -1 that abandoning accepts.
    // Nothing is selected at this point, so the selection check can't hide the range check.
    for (const std::int32_t slot : {3, -2}) {
        EXPECT_THROW(Do(MarathonGameEventData::SelectActiveQuest, slot), korv::ArgumentOutOfRangeException) << slot;
        EXPECT_THROW(Do(MarathonGameEventData::AbandonQuest, slot), korv::ArgumentOutOfRangeException) << slot;
    }
    std::int32_t poolId = -1;
    // Pool 0 covers slots 0 and 1, so slot 2 is the first of pool 1. poolId starts at -1 to show
    // that the call writes it.
    EXPECT_EQ(&event->GetPoolFromIndex(2, poolId), &(*event->questPools)[1]);
    EXPECT_EQ(poolId, 1);
}

// Follows slot 1 through abandon, cooldown and paid speedup, with 10 cash to spend.
TEST_F(MarathonTest, ASlotInItsCooldownCanBeAbandonedOrSelectedOnlyAfterThePaidSpeedup) {
    Do(MarathonGameEventData::AbandonQuest, 1);
    MarathonQuestProgress& refilled = *storage().quests[1];
    EXPECT_EQ(refilled.timer, world.now + Duration::Hours(6)) << "an abandoned slot waits through the cooldown";
    EXPECT_EQ(FailureOf(MarathonGameEventData::AbandonQuest, 1), "Quest is on cooldown");
    EXPECT_EQ(FailureOf(MarathonGameEventData::SelectActiveQuest, 1), "Quest is on cooldown");

    TransactionInfo().Award(ItemStack::Cash(10));
    // An offer of 5 is below the price of 6. The action must fail before anything is taken, so the
    // balance is still 10.
    EXPECT_THROW(Do(MarathonGameEventData::SpeedupCooldown, 1, 5), std::exception) << "6 hours cost 6 cash";
    EXPECT_EQ(cash(), 10);
    Do(MarathonGameEventData::SpeedupCooldown, 1, 6);
    EXPECT_EQ(cash(), 4);
    // The speedup moves the timer to now instead of clearing it. A cooldown that ends exactly now
    // counts as over, which lets the abandon below succeed.
    EXPECT_EQ(storage().quests[1]->timer, world.now);
    Do(MarathonGameEventData::SpeedupCooldown, 1, 6);
    EXPECT_EQ(cash(), 4) << "nothing is paid once the cooldown is over";
    EXPECT_EQ(FailureOf(MarathonGameEventData::AbandonQuest, 1), "");
    storage().quests[1] = nullptr;
    EXPECT_NE(FailureOf(MarathonGameEventData::SpeedupCooldown, 1), "") << "an empty slot has no cooldown to pay";
}

TEST_F(MarathonTest, TheSelectedQuestCountsUntilItsDeadlineAndCompletionPaysItsPoints) {
    Do(MarathonGameEventData::SelectActiveQuest, 1);
    // A shared pointer of its own keeps the quest readable after completion has cleared the
    // selection; its award is compared with the score further down.
    const std::shared_ptr<MarathonQuestProgress> selected = storage().selected;
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(storage().quests[1], nullptr) << "the slot is emptied";
    EXPECT_EQ(selected->poolId, 0);
    EXPECT_EQ(selected->timer, world.now + Duration::Hours(1)) << "the deadline";
    EXPECT_TRUE(Sent("marathon_quest_start"));

    EXPECT_TRUE(Spend(3));
    EXPECT_EQ(selected->current, 3);
    // Two hours is one hour past the deadline, so the 3 already counted stay and the next 3 are
    // dropped.
    world.now = world.now + Duration::Hours(2);
    Spend(3);
    EXPECT_EQ(selected->current, 3) << "progress after the deadline is ignored";
    EXPECT_EQ(FailureOf(MarathonGameEventData::CompleteQuest), "No complete active quest");

    // Reached in time, the quest can be claimed after its deadline.
    selected->current = 5;
    // With no completion cooldown the refilled slot gets a null timer. Otherwise the select at the
    // end would be refused.
    event->cooldownComplete = Duration();
    Do(MarathonGameEventData::CompleteQuest);
    EXPECT_EQ(scoring->currentScore(), selected->scoreAward);
    EXPECT_EQ(storage().selected, nullptr);
    ASSERT_NE(storage().quests[1], nullptr) << "the empty slot is refilled";
    EXPECT_TRUE(storage().quests[1]->timer.IsNull()) << "without a completion cooldown it is usable at once";
    EXPECT_EQ(FailureOf(MarathonGameEventData::SelectActiveQuest, 1), "");
}

TEST_F(MarathonTest, RefillsDrawAmongTheQuestsNoOtherSlotHoldsAndFallBackToThePoolsFirst) {
    // Slots 0 and 1 hold "a" and "b"; "c" is above the player's level: the refill of slot 1 has no
    // candidate and takes the pool's first quest, though slot 0 holds it.
    Do(MarathonGameEventData::AbandonQuest, 1);
    // "b" is no candidate either: slot 2 still holds it from the clamped start. With "a" in slot 0
    // and "c" above the level, nothing is left and the pool's first quest is taken.
    EXPECT_EQ(generatorAt(1), exercises[0].get());

    // The selected quest's generator does not count as held: with "a" selected, slot 1 emptied
    // and "c" in slot 2, the refill of slot 0 draws "a" or "b" by weight (1 and 3) with the request
    // generator, and slot 1 then gets the other one.
    storage().quests[1]->timer = korv::Timestamp::Null;
    Do(MarathonGameEventData::SelectActiveQuest, 0);
    // Together with the slot of the selected quest this leaves two empty slots, so a single cancel
    // has to refill both.
    storage().quests[1] = nullptr;
    // Takes "b" out of slot 2. Otherwise it would count as held and "a" would be the only
    // candidate.
    storage().quests[2]->quest = exercises[2];
    EXPECT_FALSE(MarathonGameEventData::QuestExists(storage(), exercises[0].get()));
    std::int32_t sum = 0;
    EXPECT_EQ(event->GeneratePossibleQuests((*event->questPools)[0], storage(), sum).size(), 2u);
    // sum receives the total weight of the candidates, 1 for "a" plus 3 for "b". "c" adds nothing.
    EXPECT_EQ(sum, 4);
    // The prediction holds only while the refill of slot 0 makes the first draw of the request. A
    // draw added before it would shift the result.
    korv::Random mirror(kSeed);
    const std::int32_t r = mirror.Next(4);
    // Next(4) gives 0 to 3: 0 falls within the weight of "a", and 1, 2 and 3 belong to "b".
    const DailyQuestExerciseData* drawn = r < 1 ? exercises[0].get() : exercises[1].get();
    Do(MarathonGameEventData::AbandonQuest, -1);
    EXPECT_TRUE(Sent("marathon_quest_cancel_active"));
    EXPECT_EQ(generatorAt(0), drawn) << r;
    // Slot 0 is filled first and then counts as held, so slot 1 has one candidate left.
    EXPECT_EQ(generatorAt(1), drawn == exercises[0].get() ? exercises[1].get() : exercises[0].get());
    EXPECT_EQ(storage().quests[0]->timer, world.now + Duration::Hours(6)) << "a cancel refills with the cooldown";
}

// The run's storage is written field by field: the slots (an empty one as null) and the selected
// quest, each with the generated quest's fields and the marathon's own.
TEST_F(MarathonTest, TheStorageIsStoredWithItsSlotsAndTheSelectedQuest) {
    storage().quests[2] = nullptr;
    Do(MarathonGameEventData::SelectActiveQuest, 0);
    // Values other than the 0 that both fields hold after selecting from slot 0, so a field lost
    // in writing or reading would show.
    storage().selected->current = 2;
    storage().selected->poolId = 1;
    const std::string json = korv::Serialization::ToJsonString(storage());
    for (const char* field : {"\"quests\"", "\"selected\"", "\"quest\"", "\"timer\"", "\"duration\"", "\"scoreAward\"", "\"poolId\"",
                              "\"max\"", "\"current\"", "null"}) {
        EXPECT_NE(json.find(field), std::string::npos) << field << " in " << json;
    }
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(storage());
    // Reads into a fresh object, so what is compared below comes from the bytes alone.
    MarathonProgress read;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    ASSERT_EQ(read.quests.size(), 3u);
    // Slot 0 was emptied by the selection and must come back as null, keeping its place so that
    // the later slots don't move up.
    EXPECT_EQ(read.quests[0], nullptr);
    // The same address as the loaded exercise: the generator is found again in the configs and not
    // rebuilt as a copy.
    EXPECT_EQ(read.quests[1]->quest.get(), exercises[1].get());
    ASSERT_NE(read.selected, nullptr);
    EXPECT_EQ(read.selected->timer, storage().selected->timer);
    EXPECT_EQ(read.selected->scoreAward, storage().selected->scoreAward);
    EXPECT_EQ(read.selected->current, 2);
    EXPECT_EQ(read.selected->poolId, 1);
}

}  // namespace
}  // namespace tamrows::configs
