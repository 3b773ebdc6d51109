/*
 * Tests the passport screen over a Passport module whose progress record each test writes itself.
 * The fixture builds one passport config and the scene; Start stores a record in a chosen state
 * and age, and Open shows the screen and checks that it is visible. Later edits to the record are
 * not announced, so tests call Refresh or the purchase callback to have them drawn. Rewards go
 * through the fake sender, whose answers decide when the screen lock is released.
 */
#include "client/screens/home/stations/passport_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/screens/home/common/home_services.h"
#include "client/screens/home/stations/tests/support/station_test.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/progression/passport.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using configs::PassportState;
using configs::testing::MakeComponent;
using configs::testing::MakeItem;

// The passport screen over a passport of two map and two level exercises, each paying 5 energy
// and 2 cash with 3 energy and 1 cash more as its bonus, lasting a day with a 1-hour bonus.
class PassportScreenTest : public StationTest {
protected:
    PassportScreenTest() {
        profile.Add(passportModule);
        profile.Add(expedition);
        // Level 3 lies between the levels 2 and 5 of the two level exercises, so one card is open
        // and the other locked while the passport is unbought.
        profile.inventory.level = 3;
        passport->duration = korv::Duration(24 * 3600);
        passport->bonusDuration = korv::Duration(3600);
        passport->elements = {Exercise<configs::ExpeditionCompleteExercise>(1, 0), Exercise<configs::ExpeditionCompleteExercise>(2, 0),
                              Exercise<configs::LevelPassportExercise>(3, 2), Exercise<configs::LevelPassportExercise>(4, 5)};
        // Each exercise learns its passport and its position in it. The indexes run over both
        // kinds together: 0 and 1 are maps, 2 and 3 levels.
        for (std::size_t i = 0; i < passport->elements.size(); ++i) passport->elements[i]->SetOwned(passport.get(), static_cast<int>(i));
        // Loaded last, once the elements are filled and owned, so the catalog gets the finished
        // passport.
        loaded.Reload({passport});
        screen = &Screen<PassportScreen>("PassportScreen", [this](PassportScreen& s, engine::core::SceneObject& o) {
            s.energyCount = &Part("Energy", o).Add<LText>();
            s.cashCount = &Part("Cash", o).Add<LText>();
            s.purchaseButton = &Part("Purchase", o);
            s.tamrowBonusWidget = &Part("Bonus points", o);
            s.purchaseSceneNode = &Part("Purchase node", o);
            s.boughtSceneNode = &Part("Bought node", o);
            // The timer has a parent of its own because the screen hides the countdown through the
            // timer's parent. Placed directly under the screen object, it would take the whole
            // screen with it.
            s.durationTimer = &Part("Timer", Part("Duration", o)).Add<LText>();
            engine::core::SceneObject& maps = Part("Maps", o);
            engine::core::SceneObject& map = Part("Map", maps);
            auto& mapView = AddRead<PassportExerciseView>(map);
            mapView.completeIcon = &Part("Complete", map);
            s.exercises.view = &mapView;
            engine::core::SceneObject& levels = Part("Levels", o);
            engine::core::SceneObject& card = Part("Level", levels);
            auto& levelView = AddRead<LevelExerciseView>(card);
            levelView.lockState = &Part("Lock", card);
            levelView.openState = &Part("Open", card);
            levelView.doneState = &Part("Done", card);
            s.levelExercises.view = &levelView;
        });
    }

    template <class T>
    std::shared_ptr<T> Exercise(std::int32_t id, std::int32_t level) {
        auto exercise = MakeComponent<T>(id, "exercise " + std::to_string(id));
        // Only level exercises take the level. For the map kind the branch is not compiled, so the
        // argument is ignored there and the type needs no such field.
        if constexpr (std::is_same_v<T, configs::LevelPassportExercise>) exercise->level = level;
        // The first list is the basic reward, the second the bonus. Over four exercises the totals
        // are 4 * (5 + 3) = 32 energy and 4 * (2 + 1) = 12 cash.
        exercise->passportRewards = {configs::PassportReward{{ItemStack::Energy(configs::EnergyType::Normal, 5), ItemStack::Cash(2)},
                                                             {ItemStack::Energy(configs::EnergyType::Normal, 3), ItemStack::Cash(1)}}};
        return exercise;
    }
    // The age is in seconds before the test clock. The returned reference lets a test change the
    // record the module holds; starting the same passport again puts a new record in its place, so
    // do not use an old reference after that.
    configs::PassportProgress& Start(PassportState state, std::int32_t startedAgo) {
        auto record = std::make_shared<configs::PassportProgress>();
        record->state = state;
        record->startTime = korv::Timestamp(clock.now - startedAgo);
        passportModule.passports.Set(passport, record);
        return *record;
    }
    void Open() {
        (void)PassportScreen::Show(passport);
        world.Frames(5);
        ASSERT_TRUE(screen->visible());
    }
    // Returns plain pointers in display order, so a test compares the identity and the order of
    // the exercises with the config's own elements.
    std::vector<const configs::PassportExercise*> Maps() {
        std::vector<const configs::PassportExercise*> shown;
        for (PassportExerciseView* view : screen->exercises.Elements()) shown.push_back(view->exercise().get());
        return shown;
    }
    std::vector<const configs::PassportExercise*> Levels() {
        std::vector<const configs::PassportExercise*> shown;
        for (LevelExerciseView* view : screen->levelExercises.Elements()) shown.push_back(view->exercise().get());
        return shown;
    }

    TestGameClock clock{profile, 1000000};
    modules::Passport passportModule;
    modules::Expedition expedition;
    std::shared_ptr<configs::PassportData> passport = MakeItem<configs::PassportData>(0x7001, "summer passport");
    configs::testing::LoadedConfigs loaded{{}};
    PassportScreen* screen = nullptr;
};

TEST_F(PassportScreenTest, APassportNeverStartedRaisesTheMessageWithItsConfig) {
    // Start is not called, so the module has no record for this passport. The error comes out of
    // Show itself, before any frame runs.
    try {
        (void)PassportScreen::Show(passport);
        FAIL() << "no error";
    } catch (const korv::InvalidOperationException& error) {
        EXPECT_EQ(std::string(error.what()), "Can`t open passport pass screen for summer passport. Passport not started yet");
    }
    world.Frames(5);
    EXPECT_FALSE(screen->visible());
}

// The totals count the bonus rewards whether or not the bonus still applies.
TEST_F(PassportScreenTest, TheTotalsCountBonusRewardsAlsoAfterTheBonusPeriod) {
    struct Case {
        const char* name;
        std::int32_t startedAgo;
    };
    // With a bonus of 3600 seconds, 60 is inside it and 7200 is past it. Both are well within the
    // 86400 seconds of the passport, so the screen stays open.
    for (const Case& c : {Case{"in the bonus hour", 60}, Case{"after it", 7200}}) {
        SCOPED_TRACE(c.name);
        Start(PassportState::Started, c.startedAgo);
        Open();
        EXPECT_EQ(Caption(*screen->energyCount), "32");
        EXPECT_EQ(Caption(*screen->cashCount), "12");
        screen->Close();
        world.Frames(60);
    }
}

TEST_F(PassportScreenTest, ACompletedExerciseMovesToTheEndOfItsListOnTheNextRefresh) {
    configs::PassportProgress& record = Start(PassportState::Active, 60);
    Open();
    const auto& all = passport->elements;
    EXPECT_EQ(Maps(), (std::vector<const configs::PassportExercise*>{all[0].get(), all[1].get()}));
    EXPECT_EQ(Levels(), (std::vector<const configs::PassportExercise*>{all[2].get(), all[3].get()}));
    // One exercise of each kind is completed. In each list the open one moves up and the completed
    // one goes last: maps 0, 1 become 1, 0 and levels 2, 3 become 3, 2.
    record.completedExercises = {all[0], all[2]};
    // Writing to the record does not redraw anything, so the new order appears only with this
    // call.
    screen->Refresh();
    EXPECT_EQ(Maps(), (std::vector<const configs::PassportExercise*>{all[1].get(), all[0].get()}));
    EXPECT_EQ(Levels(), (std::vector<const configs::PassportExercise*>{all[3].get(), all[2].get()}));
    // Index 1 is now the completed exercise, so its view must show the done mark in the new
    // position.
    EXPECT_TRUE(screen->levelExercises.Elements()[1]->doneState->ActiveSelf());
    EXPECT_TRUE(screen->exercises.Elements()[1]->completeIcon->ActiveSelf());
}

// A bought passport hides the purchase, the bonus widget and the duration countdown's parent; a
// passport without a duration hides the countdown's parent too (its timer text is never set).
TEST_F(PassportScreenTest, ABoughtPassportHidesThePurchaseAndTheDurationCountdown) {
    struct Case {
        PassportState state;
        std::int32_t duration;
        bool purchase, bought, countdown;
    };
    // The three cases are unbought with a countdown, bought, and unbought without a duration. The
    // last keeps the purchase visible but has no end to count down to.
    for (const Case& c : {Case{PassportState::Started, 24 * 3600, true, false, true}, Case{PassportState::Active, 24 * 3600, false, true, false},
                          Case{PassportState::Started, 0, true, false, false}}) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.state) << " lasting " << c.duration);
        passport->duration = korv::Duration(c.duration);
        Start(c.state, 60);
        Open();
        EXPECT_EQ(screen->purchaseButton->ActiveSelf(), c.purchase);
        EXPECT_EQ(screen->purchaseSceneNode->ActiveSelf(), c.purchase);
        EXPECT_EQ(screen->tamrowBonusWidget->ActiveSelf(), c.purchase);
        EXPECT_EQ(screen->boughtSceneNode->ActiveSelf(), c.bought);
        EXPECT_EQ(screen->durationTimer->Owner().Parent()->ActiveSelf(), c.countdown);
        if (c.countdown) {
            // A running countdown must have replaced this fallback caption.
            EXPECT_NE(Caption(*screen->durationTimer), "No localization");
        }
        screen->Close();
        world.Frames(60);
        // The screen hides this parent but is not relied on to show it again. Restoring it by hand
        // means a hidden parent in the next case was hidden in that case.
        screen->durationTimer->Owner().Parent()->SetActive(true);
    }
}

// An unbought passport past its duration, or a finished one, closes on its refresh.
TEST_F(PassportScreenTest, AnOverPassportClosesItself) {
    configs::PassportProgress& record = Start(PassportState::Started, 60);
    Open();
    // Started 86401 seconds ago against a duration of 86400, so the unbought passport is one
    // second over.
    record.startTime = korv::Timestamp(clock.now - 24 * 3600 - 1);
    screen->Refresh();
    world.Frames(30);
    EXPECT_FALSE(screen->visible());
    record.state = PassportState::Active;
    // The start time is still past the duration, yet the screen opens: a bought passport is not
    // ended by its duration. Only the Finished state set next closes it.
    Open();
    record.state = PassportState::Finished;
    screen->Refresh();
    world.Frames(30);
    EXPECT_FALSE(screen->visible());
}

// Taking a level reward holds the screen lock until the cards after it have slid into its place;
// a refused take releases it at once. The passport system re-checks the passport after a take.
TEST_F(PassportScreenTest, TakingALevelRewardLocksUntilTheSlideEnds) {
    int checks = 0;
    HomeServices::Current().checkPassport = [&checks](const configs::PassportData&) { ++checks; };
    Start(PassportState::Active, 60);
    Open();
    LevelExerciseView& first = *screen->levelExercises.Elements()[0];
    first.TakeReward();
    ASSERT_EQ(sender->pending.size(), 1u);
    EXPECT_TRUE(world.controller->locked());
    // A refusal has no slide to wait for, so the lock is free at once and the passport is not
    // checked again.
    Refuse("refused");
    EXPECT_FALSE(world.controller->locked());
    EXPECT_EQ(checks, 0);

    first.TakeReward();
    // The cast picks out the concrete request, so its exercise can be compared. Element 2 is the
    // first level exercise, after the two maps.
    auto request = std::dynamic_pointer_cast<modules::Passport::CompleteExercise>(sender->pending.front());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->exercise, passport->elements[2]);
    Succeed<modules::Passport::CompleteExercise>();
    // The check runs as soon as the take succeeds, while the slide is still moving and the lock
    // still held.
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(world.controller->locked()) << "the slide holds the lock";
    world.Frames(60);
    EXPECT_FALSE(world.controller->locked());
    // The slot's lambda refers to the local counter, so it is cleared before that counter goes out
    // of scope.
    HomeServices::Reset();
}

// An unbought passport binds its purchase button to its purchase through the home services, and
// the button's completion redraws the screen (a bought passport hides the purchase).
TEST_F(PassportScreenTest, TheUnboughtPassportBindsItsPurchaseButton) {
    // Keeps what the screen passed to the binding, so the test can inspect it and later play the
    // part of the button by calling onPurchased.
    struct Bound {
        engine::core::SceneObject* button = nullptr;
        engine::core::SceneObject* bonus = nullptr;
        const IPurchaseData* product = nullptr;
        std::function<void()> onPurchased;
    } bound;
    HomeServices::Current().bindPurchaseButton = [&bound](engine::core::SceneObject& button, engine::core::SceneObject* bonus,
                                                          const IPurchaseData* product, std::function<void()> onPurchased) {
        bound = {&button, bonus, product, std::move(onPurchased)};
        // An empty handle is returned, so the screen must also work when the binding gives it
        // nothing to hold.
        return std::shared_ptr<void>();
    };
    auto unlock = MakeComponent<configs::CustomUnlockPurchaseData>(0x7101, "passport.unlock");
    passport->purchasesInfo = {configs::PassportData::PassportPurchaseInfo{unlock, 0}};
    configs::PassportProgress& record = Start(PassportState::Started, 60);
    Open();
    EXPECT_EQ(bound.button, screen->purchaseButton.Get());
    EXPECT_EQ(bound.bonus, screen->tamrowBonusWidget.Get());
    EXPECT_EQ(bound.product, unlock.get());
    ASSERT_TRUE(bound.onPurchased);

    // The record changes before the callback, because the callback redraws the screen from the
    // record. In the other order it would draw the unbought state again.
    record.state = PassportState::Active;
    bound.onPurchased();
    EXPECT_FALSE(screen->purchaseButton->ActiveSelf());
    EXPECT_TRUE(screen->boughtSceneNode->ActiveSelf());
    // Drops the binding lambda, which refers to the local struct, before that struct is destroyed.
    HomeServices::Reset();
}

TEST_F(PassportScreenTest, LevelCardsOfAnUnboughtPassportLockAboveThePlayersLevel) {
    // The passport must be unbought here, as the lock by level is checked for that state: level 2
    // is within the player's 3, level 5 is above it.
    Start(PassportState::Started, 60);
    Open();
    EXPECT_TRUE(screen->levelExercises.Elements()[0]->openState->ActiveSelf()) << "level 2 of 3";
    EXPECT_TRUE(screen->levelExercises.Elements()[1]->lockState->ActiveSelf()) << "level 5 of 3";
}

}  // namespace
}  // namespace tamrows::client::testing
