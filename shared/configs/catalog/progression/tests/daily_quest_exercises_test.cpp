/*
 * Checks what daily quest exercises count and which events reach them.
 * DailyQuestExerciseEvents::Deliver passes one event to a quest's exercise, which adds to the
 * quest's current count. Its return value tells whether that kind of exercise takes the event type
 * at all, while the changed flag separately tells whether the exercise reports a change, so an
 * event can be accepted and count nothing. The remaining tests cover events wrapped as server
 * events, the scaling of crop ranges and the text keys.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/daily_quest_exercises.h"
#include "shared/configs/catalog/progression/tests/support/progression_world.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/catalog/world/tests/support/config_model_test.h"
#include "shared/configs/live/offers/payment_records.h"

namespace tamrows::configs {
namespace {

constexpr korv::Timestamp kNow{50'000'000};

// The profile exists from SetUp to TearDown, and exercises find it without being given it: the
// payment test only fills its inventory and never passes that on.
class DailyQuestExercisesTest : public testing::ConfigModelTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, so the profile is created on top of its state.
        ConfigModelTest::SetUp();
        world.emplace(kNow);
    }
    void TearDown() override { world.reset(); }

    // Optional because the profile must not be built together with the fixture object, but only
    // once the base SetUp has run.
    std::optional<testing::ProgressionProfile> world;
};

// The transaction info is left at its defaults, so the stack alone decides what a spending
// exercise counts.
Inventory::ItemStackSpending Spending(ItemStack stack) { return {TransactionInfo{}, stack}; }

// One event handed to a quest of the kind: what it counts and whether it reports a change.
TEST_F(DailyQuestExercisesTest, KindsCountTheirEvents) {
    const auto wood = testing::MakeItem<ItemData>(0x10, "wood");
    const auto stone = testing::MakeItem<ItemData>(0x11, "stone");
    auto spendItem = std::make_shared<DailyQuestSpendItemExercise>();
    spendItem->target = ItemStack::Item(wood.get(), 5);
    auto collectItem = std::make_shared<DailyQuestCollectItemExercise>();
    collectItem->target = wood;
    const SceneClearEvent chest{};
    SceneClearEvent adsChest{};
    adsChest.adsChest = true;

    struct Case {
        const char* name;
        std::shared_ptr<DailyQuestExerciseData> exercise;
        // Hides the event type behind one signature, so that kinds taking quite different events
        // can share a single table.
        std::function<bool(GeneratedQuestProgressBase&, bool&)> deliver;
        std::int32_t counted;
        bool changed;
    };
    const auto spend = [](ItemStack stack) {
        // Captures the stack by value, because the returned function runs later, after the
        // parameter of spend is gone.
        return [stack](GeneratedQuestProgressBase& quest, bool& changed) {
            return DailyQuestExerciseEvents::Deliver(quest, Spending(stack), changed);
        };
    };
    // Counting 0 and reporting no change are separate results. The spending exercises, collect
    // cash, watch ads and buy cash report a change even when they count 0, while the chest,
    // obstacle and collect item exercises report none in that case.
    const Case cases[] = {
        {"spend cash: cash", std::make_shared<DailyQuestSpendCashExercise>(), spend(ItemStack::Cash(4)), 4, true},
        {"spend cash: money", std::make_shared<DailyQuestSpendCashExercise>(), spend(ItemStack::Money(4)), 0, true},
        {"spend cash: energy", std::make_shared<DailyQuestSpendCashExercise>(), spend(ItemStack::Energy(EnergyType::Normal, 4)), 0,
         true},
        {"spend energy: normal", std::make_shared<DailyQuestSpendEnergyExercise>(), spend(ItemStack::Energy(EnergyType::Normal, 6)),
         6, true},
        {"spend energy: secondary", std::make_shared<DailyQuestSpendEnergyExercise>(),
         spend(ItemStack::Energy(EnergyType::Secondary, 6)), 0, true},
        {"spend money", std::make_shared<DailyQuestSpendMoneyExercise>(), spend(ItemStack::Money(2)), 2, true},
        {"spend item: 3 of 5 wood", spendItem, spend(ItemStack::Item(wood.get(), 3)), 3, true},
        {"spend item: stone", spendItem, spend(ItemStack::Item(stone.get(), 3)), 0, true},
        {"collect cash: cash", std::make_shared<DailyQuestCollectCashExercise>(),
         [](GeneratedQuestProgressBase& q, bool& c) {
             return DailyQuestExerciseEvents::Deliver(q, CurrencyCollectEvent{7, CurrencyType::Cash}, c);
         },
         7, true},
        {"collect cash: money", std::make_shared<DailyQuestCollectCashExercise>(),
         [](GeneratedQuestProgressBase& q, bool& c) {
             return DailyQuestExerciseEvents::Deliver(q, CurrencyCollectEvent{7, CurrencyType::Money}, c);
         },
         0, true},
        {"watch ads: empty placements", std::make_shared<DailyQuestWatchExpeditionAds>(),
         [](GeneratedQuestProgressBase& q, bool& c) { return DailyQuestExerciseEvents::Deliver(q, WatchAdsEvent{}, c); }, 0,
         true},
        {"map chest", std::make_shared<DailyQuestClearMapChestExercise>(),
         [&](GeneratedQuestProgressBase& q, bool& c) { return DailyQuestExerciseEvents::Deliver(q, chest, c); }, 1, true},
        {"map chest: ads chest", std::make_shared<DailyQuestClearMapChestExercise>(),
         [&](GeneratedQuestProgressBase& q, bool& c) { return DailyQuestExerciseEvents::Deliver(q, adsChest, c); }, 0, false},
        {"obstacle: no obstacle", std::make_shared<DailyQuestClearObstacleExercise>(),
         [&](GeneratedQuestProgressBase& q, bool& c) { return DailyQuestExerciseEvents::Deliver(q, chest, c); }, 0, false},
        {"collect item: wood", collectItem,
         [&](GeneratedQuestProgressBase& q, bool& c) {
             // A collected item is identified by its item id, not by a pointer to its data; the
             // amount 3 is what gets counted.
             return DailyQuestExerciseEvents::Deliver(q, ItemCollectEvent{3, wood->itemId}, c);
         },
         3, true},
        {"collect item: stone", collectItem,
         [&](GeneratedQuestProgressBase& q, bool& c) {
             return DailyQuestExerciseEvents::Deliver(q, ItemCollectEvent{3, stone->itemId}, c);
         },
         0, false},
        {"plane sent", std::make_shared<DailyQuestSendPlaneExercise>(),
         [](GeneratedQuestProgressBase& q, bool& c) { return DailyQuestExerciseEvents::Deliver(q, PlaneSendEvent{}, c); }, 1,
         true},
        {"party started", std::make_shared<DailyQuestCompletePartyExercise>(),
         [](GeneratedQuestProgressBase& q, bool& c) { return DailyQuestExerciseEvents::Deliver(q, PartyStartedEvent{}, c); }, 1,
         true},
        {"buy cash outside a reward-giving request", std::make_shared<DailyQuestBuyCashNewExercise>(),
         [](GeneratedQuestProgressBase& q, bool& c) { return DailyQuestExerciseEvents::Deliver(q, PaymentEvent{}, c); }, 0,
         true},
    };
    for (const Case& c : cases) {
        GeneratedQuestProgressBase quest;
        quest.exercise = c.exercise;
        // Starts at 1 so that adding can be told from overwriting: 4 cash must give 5, and the
        // check below subtracts the 1 again.
        quest.current = 1;
        // Reset for each case; otherwise a change reported by an earlier case would hide a missing
        // one here.
        bool changed = false;
        // True even for the cases that count 0, since the return value only says that the exercise
        // takes this type of event.
        EXPECT_TRUE(c.deliver(quest, changed)) << c.name;
        EXPECT_EQ(quest.current - 1, c.counted) << c.name;
        EXPECT_EQ(changed, c.changed) << c.name;
    }
}

TEST_F(DailyQuestExercisesTest, BuyCashCountsTheCashOfTheCollectedAwards) {
    // The payment event carries no amount in this test; the count comes from the awards recorded
    // in the inventory. The two cash stacks give 10 + 2 = 12 and the 3 money are passed over.
    // Without recorded awards the same event counts 0, as in the table above.
    world->inventory().collectedAwards = std::vector<ItemStack>{ItemStack::Cash(10), ItemStack::Money(3), ItemStack::Cash(2)};
    GeneratedQuestProgressBase quest;
    quest.exercise = std::make_shared<DailyQuestBuyCashNewExercise>();
    bool changed = false;
    DailyQuestExerciseEvents::Deliver(quest, PaymentEvent{}, changed);
    EXPECT_EQ(quest.current, 12);
    EXPECT_TRUE(changed);
}

TEST_F(DailyQuestExercisesTest, OnlyKindsCountingTheTypeReceiveIt) {
    GeneratedQuestProgressBase quest;
    quest.exercise = std::make_shared<DailyQuestSpendCashExercise>();
    bool changed = false;
    // False here means that the exercise has no use for this event type, unlike an accepted event
    // that counts 0.
    EXPECT_FALSE(DailyQuestExerciseEvents::Deliver(quest, PlaneSendEvent{}, changed));
    // As a server event, through the registered type.
    const Inventory::ItemStackSpending spending = Spending(ItemStack::Cash(3));
    // The server event holds a type and a pointer, so spending must outlive the call. It is const,
    // but typeid ignores that and still yields the plain type used for the lookup.
    EXPECT_TRUE(DailyQuestExerciseEvents::Deliver(quest, korv::ServerEvent(typeid(spending), &spending), changed));
    EXPECT_EQ(quest.current, 3);
    struct Unregistered {};
    const Unregistered unregistered;
    // A type that was not registered is turned down with false, not with an exception.
    EXPECT_FALSE(DailyQuestExerciseEvents::Deliver(quest, korv::ServerEvent(typeid(unregistered), &unregistered), changed));
    quest.exercise = nullptr;
    // A quest without an exercise also answers false, so callers need not test for null first.
    EXPECT_FALSE(DailyQuestExerciseEvents::Deliver(quest, spending, changed));

    // The daily quests hand events only to quests not completed yet.
    std::vector<DailyQuestProgress> quests(2);
    for (DailyQuestProgress& q : quests) {
        q.exercise = std::make_shared<DailyQuestSpendCashExercise>();
        q.max = 5;
    }
    // Puts the second quest at its maximum of 5, which makes it completed. Of the two, only the
    // first takes the 3 cash and goes from 0 to 3; the second stays at 5 instead of reaching 8.
    quests[1].current = 5;
    // The flag is already true from the delivery above, so this test checks only the counts
    // afterwards.
    DailyQuestExerciseEvents::DeliverToOpenQuests<Inventory::ItemStackSpending>(quests, spending, changed);
    EXPECT_EQ(quests[0].current, 3);
    EXPECT_EQ(quests[1].current, 5);
}

TEST_F(DailyQuestExercisesTest, CropRangeScalesByTheProductsDifficulty) {
    // The difficulty is the index into this list. Taken literally, the 0 at index 2 would shrink
    // the range to {0, 0}.
    const std::vector<float> multipliers = {1.0f, 1.5f, 0.0f};
    const struct {
        std::int32_t difficulty;
        IntRange scaled;
    } cases[] = {
        {1, {4, 8}},  // 4.5 and 7.5, halves to even
        {0, {3, 5}},
        {2, {3, 5}},  // 0 counts as 1
        {3, {3, 5}},  // outside the list
        {-1, {3, 5}},
    };
    for (const auto& c : cases) {
        // For difficulty 1 the bounds become 3 * 1.5 = 4.5 and 5 * 1.5 = 7.5. Rounding halves to
        // even gives 4 and 8, where rounding halves up would give 5 and 8.
        const IntRange scaled = detail::ScaleRecipeRange(IntRange{3, 5}, multipliers, c.difficulty);
        EXPECT_EQ(scaled.min, c.scaled.min) << c.difficulty;
        EXPECT_EQ(scaled.max, c.scaled.max) << c.difficulty;
    }
}

TEST_F(DailyQuestExercisesTest, TextsAreTheKindsKeys) {
    GeneratedQuestProgressBase quest;
    DailyQuestSpendMoneyExercise money;
    EXPECT_EQ(money.GetText(quest)->keySource()->debugValue(), "Потрать моенты");
    EXPECT_EQ(money.GetSeasonPassText(quest)->keySource()->debugValue(), "Потрать монеты");
    DailyQuestCompleteDailyQuestExercise all;
    EXPECT_EQ(all.GetSeasonPassText(quest)->keySource()->debugValue(), "Выполни все задания на сегодня");
    // The key pass names each key after its class and field.
    ASSERT_TRUE(DailyQuestAutoComplete::Text.key().has_value());
    // Compares only the end of the key, so whatever precedes the class name may vary; on failure
    // the whole key is printed.
    EXPECT_TRUE(DailyQuestAutoComplete::Text.key()->ends_with("DailyQuestAutoComplete.Text")) << *DailyQuestAutoComplete::Text.key();
}

}  // namespace
}  // namespace tamrows::configs
