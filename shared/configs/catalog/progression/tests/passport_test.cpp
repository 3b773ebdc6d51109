/*
 * Pins the sale and life of a passport: which purchase and reward group applies, what buying it
 * grants, when the bonus is included, and when an unbought passport is withdrawn. The fixture
 * loads one passport with two exercises and two purchases, and tests add the player's record
 * themselves, because a passport without a record cannot be bought. A sale takes two steps on the
 * same info object: pre-processing fills in the passport and its rewards, then the purchase makes
 * the record active.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "shared/configs/catalog/progression/passport.h"
#include "shared/configs/catalog/progression/tests/support/progression_world.h"
#include "shared/configs/catalog/progression/tests/support/season_pass_world.h"
#include "shared/configs/catalog/world/tests/support/config_model_test.h"
#include "shared/configs/live/offers/payment_records.h"

namespace tamrows::configs {
namespace {

constexpr korv::Timestamp kNow{50'000'000};

class PassportTest : public testing::ConfigModelTest {
protected:
    void SetUp() override {
        ConfigModelTest::SetUp();
        // Done before the profile is built, because the passport records live in a module of the
        // season pass test world.
        testing::RegisterSeasonPassWorldOnce();
        world.emplace(kNow);
        world->inventory().level = 5;
        passport = testing::MakeItem<PassportData>(0x100, "passport");
        first = testing::MakeComponent<FirstOpenExercise>(1, "open");
        level = testing::MakeComponent<LevelPassportExercise>(2, "level");
        // Twice the player's level of 5, so only the opening exercise can complete until a test
        // raises the level.
        level->level = 10;
        for (PassportExercise* exercise : {static_cast<PassportExercise*>(first.get()), static_cast<PassportExercise*>(level.get())}) {
            // Each exercise has one reward entry per purchase group, with the plain rewards first
            // and the bonus rewards second. The amounts match the group, 1 for index 0 and 2 for
            // index 1, so a result shows which entry was used.
            exercise->passportRewards = {PassportReward{{ItemStack::Cash(1)}, {ItemStack::Money(1)}},
                                         PassportReward{{ItemStack::Cash(2)}, {ItemStack::Money(2)}}};
        }
        passport->elements = {first, level};
        purchaseA = testing::MakeComponent<CustomUnlockPurchaseData>(3, "a");
        purchaseB = testing::MakeComponent<CustomUnlockPurchaseData>(4, "b");
        // Only the first purchase names the passport. The second stays without a purchasable so
        // that a test can give it a wrong one.
        purchaseA->purchasable = passport;
        passport->purchasesInfo = {{purchaseA, 10}, {purchaseB, 20}};
        Load({passport});
    }
    void TearDown() override {
        // The records are keyed by raw passport pointers, so the profile goes first, while the
        // fixture still holds the passport.
        world.reset();
        // The purchase names the passport that lists it: the test breaks the cycle it made.
        purchaseA->purchasable.reset();
    }

    std::map<const PassportData*, PassportProgress>& records() {
        return world->GetModule<testing::PassportStandIn>(false).passports;
    }
    // Creates the record on first use. A later call finds the same one and resets only its start
    // time, leaving state, group and bonus flag as the previous steps left them.
    PassportProgress& Start() {
        PassportProgress& progress = records()[passport.get()];
        progress.startTime = kNow;
        return progress;
    }

    std::optional<testing::ProgressionProfile> world;
    std::shared_ptr<PassportData> passport;
    std::shared_ptr<FirstOpenExercise> first;
    std::shared_ptr<LevelPassportExercise> level;
    std::shared_ptr<CustomUnlockPurchaseData> purchaseA, purchaseB;
};

TEST_F(PassportTest, PurchaseWithinTheBonusTimeEnablesTheBonus) {
    const struct {
        std::int32_t days;
        bool bonus;
    } cases[] = {{6, true}, {8, false}};
    for (const auto& c : cases) {
        PassportProgress& progress = Start();
        // The second case reuses the record that the first one made active, so the state has to be
        // put back before the passport can be sold again.
        progress.state = PassportState::Started;
        // Counted back from the real clock, not from kNow. The default bonus time is 7 days, so 6
        // days is inside it and 8 is past it.
        progress.startTime = korv::Timestamp::Now() - korv::Duration::Days(c.days);
        PaymentPreProcessInfo info;
        ASSERT_TRUE(purchaseA->CalculatePreProcessInfo(info)) << c.days;
        EXPECT_EQ(info.purchasable, passport);
        // Only the opening exercise can complete at level 5; its bonus while the bonus time runs.
        EXPECT_EQ(info.rewards, c.bonus ? (std::vector<ItemStack>{ItemStack::Cash(1), ItemStack::Money(1)})
                                        : std::vector<ItemStack>{ItemStack::Cash(1)})
            << c.days;
        EXPECT_TRUE(purchaseA->Purchase(TransactionInfo{}, info));
        EXPECT_EQ(progress.state, PassportState::Active);
        // In the second case the flag is still true from the first sale, so this also shows that a
        // late sale writes false and does not just leave the flag alone.
        EXPECT_EQ(progress.IsBonusEnable, c.bonus) << c.days;
        // An active passport is not pre-processed again.
        EXPECT_FALSE(purchaseA->CalculatePreProcessInfo(info));
    }
}

TEST_F(PassportTest, PurchaseGroupSelectsPurchasesAndRewards) {
    // Used while the player has no record. Once a record exists its own group decides, and a
    // stored 0 selects the first entry without falling back to 1.
    passport->purchaseGroupFallback = 1;
    EXPECT_EQ(passport->GetPurchaseInfo(), &passport->purchasesInfo[1]);
    EXPECT_EQ(first->GetReward().rewards, std::vector<ItemStack>{ItemStack::Cash(2)});
    PassportProgress& progress = Start();
    progress.purchaseGroup = 5;  // clamped to the last entry
    EXPECT_EQ(passport->GetPurchaseInfo(), &passport->purchasesInfo[1]);
    progress.purchaseGroup = 0;
    EXPECT_EQ(passport->GetPurchaseInfo(), &passport->purchasesInfo[0]);
    EXPECT_EQ(first->GetReward().rewards, std::vector<ItemStack>{ItemStack::Cash(1)});
    // The group selects the first purchase at this point, yet the second is accepted too: being
    // listed by the passport is enough.
    EXPECT_TRUE(passport->CanHandlePurchase(purchaseB.get()));
    EXPECT_FALSE(passport->CanHandlePurchase(nullptr));
}

TEST_F(PassportTest, WithoutARecordOrACustomPurchasableNothingIsSold) {
    PaymentPreProcessInfo info;
    // The purchase names a valid passport here, so the lack of a record is what stops both steps.
    EXPECT_FALSE(purchaseA->CalculatePreProcessInfo(info));
    EXPECT_FALSE(purchaseA->Purchase(TransactionInfo{}, info));
    purchaseB->purchasable = level;  // a component that sells nothing
    // Adds the record so that the wrong purchasable is the only reason left for the refusal.
    Start();
    EXPECT_FALSE(purchaseB->CalculatePreProcessInfo(info));
    EXPECT_FALSE(purchaseB->Purchase(TransactionInfo{}, info));
    EXPECT_EQ(purchaseA->GetCurrencyValue(CurrencyType::Cash), 0.0f);
}

// The level exercise is inclusive: a player at exactly level 10 completes it.
TEST_F(PassportTest, ExercisesAndWithdrawal) {
    EXPECT_TRUE(first->CanComplete());
    EXPECT_FALSE(level->CanComplete());
    world->inventory().level = 10;
    EXPECT_TRUE(level->CanComplete());
    // With a duration an unbought passport is withdrawn by time, otherwise by its node only.
    EXPECT_TRUE(passport->deactivateRequirement().met());  // no node, no record
    PassportProgress& progress = Start();
    passport->duration = korv::Duration::Days(3);
    // The deadline is the record's start plus the duration, three days after kNow, so it still
    // lies ahead of the profile's time.
    EXPECT_FALSE(passport->deactivateRequirement().met());
    EXPECT_EQ(passport->deactivateRequirement().timestamp(), kNow + korv::Duration::Days(3));
    progress.state = PassportState::Active;
    // An active passport meets the requirement at once, although the same deadline has not passed.
    EXPECT_TRUE(passport->deactivateRequirement().met());
    EXPECT_TRUE(passport->requirement().met());
}

}  // namespace
}  // namespace tamrows::configs
