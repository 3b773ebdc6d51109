#include "shared/modules/progression/passport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/live/offers/payment_records.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/progression/tests/support/progression_module_world.h"

namespace tamrows::modules {
namespace {

using configs::ItemStack;
using configs::PassportData;
using configs::PassportState;
using korv::Duration;
using testing::MakeComponent;
using testing::MakeItem;
using testing::ProgressionWorld;

constexpr korv::Timestamp kNow = ProgressionWorld::kMonday;

// Two passports; the first has an opening exercise (5 money, 1 bonus money) and a level-10
// exercise (10 money, 2 bonus money). A response adds equal stacks up.
class PassportTest : public ::testing::Test {
protected:
    PassportTest() {
        opening = MakeComponent<configs::FirstOpenExercise>(1, "open");
        opening->passportRewards = {{{ItemStack::Money(5)}, {ItemStack::Money(1)}}};
        levelTen = MakeComponent<configs::LevelPassportExercise>(2, "level");
        levelTen->level = 10;
        levelTen->passportRewards = {{{ItemStack::Money(10)}, {ItemStack::Money(2)}}};
        first = MakeItem<PassportData>(0x700, "first");
        first->elements = {opening, levelTen};
        second = MakeItem<PassportData>(0x701, "second");
        world.Start({first, second}, kNow);
        world.inventory().level = 5;
    }
    Passport& passports() { return world.Module<Passport>(); }
    configs::PassportProgress* record(const PassportData& data) { return passports().GetProgress(data); }

    void Start(const std::shared_ptr<PassportData>& data) {
        Passport::Start request;
        request.data = data;
        world.Run(request);
    }
    void Finish(const std::shared_ptr<PassportData>& data) {
        Passport::Finish request;
        request.passportData = data;
        world.Run(request);
    }
    std::vector<ItemStack> Complete(const std::shared_ptr<configs::PassportExercise>& exercise,
                                    const std::shared_ptr<PassportData>& passport = nullptr) {
        Passport::CompleteExercise request;
        request.passportData = passport ? passport : first;
        request.exercise = exercise;
        return world.Answer<Inventory::RewardsResponse>(request).rewards;
    }
    // The stored passport and inventory modules, to see that a refusal changed nothing.
    korv::Bytes Stored() {
        korv::Bytes bytes = korv::Serialization::Serialize(passports());
        const korv::Bytes inventory = korv::Serialization::Serialize(world.inventory());
        bytes.insert(bytes.end(), inventory.begin(), inventory.end());
        return bytes;
    }
    // The refusal of completing the exercise of the passport; the stored modules are unchanged.
    std::string Refused(const std::shared_ptr<configs::PassportExercise>& exercise,
                        const std::shared_ptr<PassportData>& passport = nullptr) {
        const korv::Bytes before = Stored();
        const std::string refusal = ProgressionWorld::Refusal([&] { Complete(exercise, passport); });
        EXPECT_EQ(Stored(), before) << refusal;
        return refusal;
    }
    // The passport's purchase completing, as the payment runs it.
    bool Buy(const PassportData& data) {
        bool bought = false;
        configs::testing::InRequest(7, [&] {
            configs::PaymentPreProcessInfo info;
            bought = data.Purchase(nullptr, TransactionInfo(&TransactionSource::Passport, data.itemId, 0), info);
        });
        return bought;
    }

    ProgressionWorld world;
    std::shared_ptr<configs::FirstOpenExercise> opening;
    std::shared_ptr<configs::LevelPassportExercise> levelTen;
    std::shared_ptr<PassportData> first, second;
};

// A passport starts once: a second start fails, also after it was finished, since a finished
// record stays; finishing needs a record.
TEST_F(PassportTest, APassportStartsOnce) {
    const std::string again = "Passport " + first->ToString() + " was already started";
    Start(first);
    ASSERT_NE(record(*first), nullptr);
    EXPECT_EQ(record(*first)->state, PassportState::Started);
    EXPECT_EQ(record(*first)->startTime, kNow);
    EXPECT_EQ(world.TakeStats("PassportStarted").size(), 1u);
    EXPECT_EQ(ProgressionWorld::Refusal([&] { Start(first); }), again);
    Finish(first);
    EXPECT_EQ(record(*first)->state, PassportState::Finished);
    EXPECT_EQ(ProgressionWorld::Refusal([&] { Start(first); }), again);
    EXPECT_EQ(ProgressionWorld::Refusal([&] { Finish(second); }), "Passport " + second->ToString() + " not started");
}

// A purchase within the bonus time of the start enables the bonus; later it only activates.
TEST_F(PassportTest, APurchaseSoonAfterTheStartEnablesTheBonus) {
    EXPECT_FALSE(Buy(*first));
    struct Case {
        std::int32_t days;
        bool bonus;
    };
    for (const Case& c : {Case{8, false}, Case{6, true}}) {
        SCOPED_TRACE(c.days);
        world.Start({first, second}, kNow);
        Start(first);
        world.profile->AdvanceTime(Duration::Days(c.days));
        EXPECT_TRUE(Buy(*first));
        EXPECT_EQ(record(*first)->state, PassportState::Active);
        EXPECT_EQ(record(*first)->IsBonusEnable, c.bonus);
    }
}

// An exercise is rewarded once, only on an Active passport and only when its own condition holds;
// the bonus rewards come with it when enabled.
TEST_F(PassportTest, ExercisesAreRewardedOnceOnAnActivePassportWhenTheirConditionHolds) {
    EXPECT_EQ(ProgressionWorld::Refusal([&] { Complete(opening); }), "Passport not started");
    Start(first);
    EXPECT_EQ(ProgressionWorld::Refusal([&] { Complete(opening); }), "Passport not active");
    EXPECT_FALSE(passports().CanCompleteExercise(first.get(), opening.get()));
    Buy(*first);
    EXPECT_TRUE(record(*first)->IsBonusEnable);
    EXPECT_TRUE(passports().CanCompletedAnyExercise(first.get()));
    EXPECT_FALSE(passports().CanCompleteExercise(first.get(), levelTen.get()));

    EXPECT_EQ(Complete(opening), std::vector<ItemStack>{ItemStack::Money(6)});
    EXPECT_EQ(Refused(opening), "This exercise already completed");
    EXPECT_EQ(Refused(levelTen), "Exercise cannot be completed yet");
    EXPECT_FALSE(passports().CanCompletedAnyExercise(first.get()));
    EXPECT_EQ(record(*first)->completedExercises.size(), 1u);

    world.inventory().level = 10;
    EXPECT_EQ(Complete(levelTen), std::vector<ItemStack>{ItemStack::Money(12)});
    EXPECT_TRUE(passports().AllExerciseCompleted(first.get()));
    EXPECT_EQ(world.TakeStats("PassportExerciseCompleted").size(), 2u);
    Finish(first);
    EXPECT_TRUE(record(*first)->completedExercises.empty());
}

// An exercise is completed only through its own passport: the second passport, even when Active,
// refuses the first one's exercises and nothing changes.
TEST_F(PassportTest, AForeignExerciseIsRefusedWithNothingChanged) {
    second->elements = {MakeComponent<configs::FirstOpenExercise>(1, "second open")};
    world.Start({first, second}, kNow);
    for (const auto& passport : {first, second}) {
        Start(passport);
        Buy(*passport);
    }
    struct Case {
        const char* name;
        std::shared_ptr<configs::PassportExercise> exercise;
        std::shared_ptr<PassportData> passport;
    };
    const Case cases[] = {
        {"the first passport's opening exercise", opening, second},
        {"the first passport's level exercise", levelTen, second},
        {"the second passport's exercise", second->elements[0], first},
    };
    for (const Case& c : cases) EXPECT_EQ(Refused(c.exercise, c.passport), "This exercise is not in the passport") << c.name;
    EXPECT_TRUE(record(*second)->completedExercises.empty());
    EXPECT_TRUE(record(*first)->completedExercises.empty());
    EXPECT_EQ(Complete(opening), std::vector<ItemStack>{ItemStack::Money(6)}) << "its own passport still pays it";
}

// An old profile's started list becomes Finished records, except the running passport, which keeps
// its state, start, group and exercises; the legacy list and passport are emptied.
TEST_F(PassportTest, LoadingMigratesTheSinglePassportOfOldProfiles) {
    Passport& module = passports();
    module.startedPassports = {first, nullptr, second};
    module.Current = second;
    module.IsActive = true;
    module.IsBonusEnable = true;
    module.startTime = kNow - Duration::Days(30);
    module.purchaseGroup = 2;
    module.completedExercises = {opening};
    module.Validate();

    ASSERT_NE(record(*first), nullptr);
    EXPECT_EQ(record(*first)->state, PassportState::Finished);
    ASSERT_NE(record(*second), nullptr);
    EXPECT_EQ(record(*second)->state, PassportState::Active);
    EXPECT_TRUE(record(*second)->IsBonusEnable);
    EXPECT_EQ(record(*second)->startTime, kNow - Duration::Days(30));
    EXPECT_EQ(record(*second)->purchaseGroup, 2);
    EXPECT_EQ(record(*second)->completedExercises, module.completedExercises);
    EXPECT_TRUE(module.startedPassports.empty());
    EXPECT_EQ(module.Current, nullptr);
    EXPECT_EQ(module.completedExercises.size(), 1u);

    module.IsActive = false;
    module.Current = first;
    module.startedPassports = {first};
    module.Validate();
    EXPECT_EQ(record(*first)->state, PassportState::Started);
}

}  // namespace
}  // namespace tamrows::modules
