/*
 * Drives the online bonus system and its step view with a clock the test moves and requests the
 * test answers, then checks what was sent, stored and shown. OnlineBonusWorld prepares the run
 * before it initialises the system, because the first check happens inside Init and may already
 * send a request. The test plays the server: it changes the bonus module itself and then answers,
 * so the code that resumes sees the new state. The view tests wire scene objects by hand, and the
 * last one uses the popup fixture to watch the screen lock.
 */
#include "client/features/retention/bonuses/online_bonus_system.h"

#include "client/features/retention/bonuses/gifts_for_online_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/kernel/frame_schedule.h"
#include "client/kernel/local_storage.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/economy/inventory.h"
#include "shared/modules/bonuses/online_bonus.h"

namespace tamrows::client::testing {
namespace {

using korv::Duration;
using korv::Timestamp;

// A start-up open to everyone.
class OpenOnlineBonusStartup final : public configs::OnlineBonusStartup {
public:
    Requirement requirement() const override { return Requirement::None(); }
    // Whether the current scene counts online time (an event start-up's scene test).
    bool CanHandleOnline() const override { return counts; }
    // Tests flip this and then call OnSceneChanged to play leaving the event's scene and coming
    // back to it.
    bool counts = true;
};

// An open start-up of steps of 5, 10 and 15 minutes, each giving as many coins as its minutes.
std::shared_ptr<OpenOnlineBonusStartup> OnlineBonusStepsOf5To15() {
    auto startup = std::make_shared<OpenOnlineBonusStartup>();
    for (std::int32_t minutes : {5, 10, 15}) {
        configs::OnlineBonusStartup::Step step;
        step.duration = Duration::Minutes(minutes);
        // The amount equals the step's minutes, so a stack tells which step it came from. The
        // durations add up: the steps are reached after 5, 15 and 30 minutes in total.
        step.rewards = {configs::ItemStack::Money(minutes)};
        startup->steps.push_back(step);
    }
    return startup;
}

// The test world with a profile holding the online bonus, a running run of steps of 5, 10 and 15
// minutes that ends in a day (or when the test says), a clock the test moves and a fresh system. Requests are recorded;
// the test answers them and applies what the server would.
class OnlineBonusWorld {
public:
    explicit OnlineBonusWorld(Duration stored = Duration::Zero, Duration banked = Duration::Zero, std::int32_t currentStep = 0,
                              std::int32_t endsInMinutes = 24 * 60) {
        profile.Add(bonus);
        // Cleared before the stored time is set, so that nothing left by an earlier test reaches
        // the system.
        LocalStorage::Clear();
        OnlineBonusSystem::StoredOnline() = stored;
        startup = OnlineBonusStepsOf5To15();
        bonus.startup = startup;
        // A negative value puts the end behind the clock, so the run has already ended when Init
        // looks at it.
        bonus.endTime = Timestamp(clock.now) + Duration::Minutes(endsInMinutes);
        bonus.totalOnlineTime = banked;
        bonus.currentStep = currentStep;
        bonus.totalStartCount = 1;
        OnlineBonusSystem::CreateSystem();
        system = OnlineBonusSystem::Instance();
        // Last on purpose: the check it starts reads the run, the banked total and the stored time
        // set above.
        system->Init();
    }
    ~OnlineBonusWorld() {
        // A destructor's body runs before the members are destroyed, so the system is disposed of
        // while the profile, the clock and the bonus still exist.
        system->Dispose();
        LocalStorage::Clear();
    }
    // The deltas of the Update requests sent so far.
    std::vector<Duration> Deltas() const {
        // Holds answered and refused banks too, in the order they were sent, so tests compare its
        // size before and after a step or look at its last entry.
        std::vector<Duration> deltas;
        for (const auto* update : world.Sent<modules::OnlineBonus::Update>()) deltas.push_back(update->delta);
        return deltas;
    }
    // Answers the pending requests with success, adding each banked delta as the server does.
    // The start-up's banks answered, then local time counted from now.
    void StartCounting() {
        // Answering first clears the requests of the start-up out of the way, so what is sent
        // later belongs to the test. The two fields are then set directly, without going through a
        // scene change.
        AnswerBanks();
        system->canHandleOnlineTime = true;
        system->onlineStartTime = Timestamp(clock.now);
    }
    void AnswerBanks() {
        for (const auto* update : world.Sent<modules::OnlineBonus::Update>()) {
            // Credits each bank once over repeated calls. With one bank credited and two new ones,
            // answered_ is 1: the first update does not match index 1, then the second and the
            // third match as the counter moves to 2 and 3. The size test keeps the index in range
            // once all are credited.
            if (answered_ < Deltas().size() && update == world.Sent<modules::OnlineBonus::Update>()[answered_]) {
                bonus.totalOnlineTime = bonus.totalOnlineTime + update->delta;
                ++answered_;
            }
        }
        // The total is raised before the answers go out, so code that resumes on an answer already
        // reads the new total. The frames that follow give it time to run.
        world.AnswerRequests();
        world.Frames(2);
    }
    // Refuses the oldest pending request.
    void Refuse() {
        korv::SharedMessage failed;
        // Nothing is added to the bonus total here, so the time of a refused bank remains unbanked
        // on both sides.
        failed.Error = std::make_shared<korv::SharedError>();
        failed.Error->Message = "offline";
        world.sender->Answer(failed);
        world.Frames(2);
    }
    // The clock advances in seconds.
    void Minutes(std::int32_t minutes) { clock.Advance(minutes * 60); }

    World world;
    WidgetProfile profile;
    // Declared after profile because its initialiser takes it; members are initialised in the
    // order of their declaration.
    TestGameClock clock{profile, 1'700'000'000};
    modules::OnlineBonus bonus;
    std::shared_ptr<OpenOnlineBonusStartup> startup;
    // Points to the instance made in the constructor.
    OnlineBonusSystem* system = nullptr;

private:
    std::size_t answered_ = 0;
};

// The total of banked and local time decides the reached steps, whatever currentStep says. A
// reward is expected only where the total reaches more steps than currentStep: 16 minutes reach
// two against 1, and 5 minutes reach one against 0, while 14 minutes reach one against 1.
TEST(OnlineBonusSystem, ReachedStepsAndTheNextBonusTimeCountTheBankedAndTheLocalTime) {
    struct Case {
        std::int32_t banked, local, currentStep;
        bool canTake;
        std::int32_t nextInMinutes;
    };
    // Cumulative thresholds of 5, 15 and 30 minutes.
    const Case cases[] = {
        {12, 4, 1, true, 14},   // 16 reaches the second step the server does not know yet
        {12, 2, 1, false, 1},   // 14: one minute to the second step
        {0, 5, 0, true, 10},    // exactly at the first threshold
        {30, 0, 3, false, -1},  // every step reached: the run's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "banked " << c.banked << ", local " << c.local);
        OnlineBonusWorld w(Duration::Zero, Duration::Minutes(c.banked), c.currentStep);
        w.AnswerBanks();
        w.system->canHandleOnlineTime = true;
        w.system->onlineStartTime = Timestamp(w.clock.now);
        w.Minutes(c.local);
        EXPECT_EQ(w.system->CanTakeReward(), c.canTake);
        // NextBonusTime is a point in time, so the minutes left are added to the clock after it
        // has moved. At 16 minutes the next threshold is 30, which leaves 14; the value -1 stands
        // for the end of the run.
        const Timestamp expected = c.nextInMinutes < 0 ? w.bonus.endTime : Timestamp(w.clock.now) + Duration::Minutes(c.nextInMinutes);
        EXPECT_EQ(w.system->NextBonusTime(), expected);
    }
}

// The constructor's Init has already sent the bank when the test body starts. Clearing the stored
// time only on the answer means a lost request costs the player nothing.
TEST(OnlineBonusSystem, StartingDuringAnOpenRunBanksTheStoredTimeAndClearsItOnTheAnswer) {
    OnlineBonusWorld w(Duration::Minutes(3));
    ASSERT_EQ(w.Deltas(), std::vector<Duration>{Duration::Minutes(3)}) << "the initial check banks the stored time";
    EXPECT_EQ(OnlineBonusSystem::StoredOnline(), Duration::Minutes(3)) << "kept until the server answers";
    w.AnswerBanks();
    EXPECT_EQ(OnlineBonusSystem::StoredOnline(), Duration::Zero);
    // canUpdate is the guard a check holds while it runs; true again means the check has finished.
    EXPECT_TRUE(w.system->canUpdate);
}

TEST(OnlineBonusSystem, TheBackgroundStoresTheCountedTimeAndTheReturnBanksExactlyIt) {
    OnlineBonusWorld w;
    w.StartCounting();
    // The start-up may have sent banks of its own, so the test counts from here.
    const std::size_t before = w.Deltas().size();
    w.Minutes(7);
    FrameSchedule::Get().OnPause(true);
    EXPECT_EQ(OnlineBonusSystem::StoredOnline(), Duration::Minutes(7));
    // Ten hours in the background must not show up anywhere: the bank on return is still the 7
    // minutes stored at the pause.
    w.Minutes(600);
    FrameSchedule::Get().OnPause(false);
    ASSERT_EQ(w.Deltas().size(), before + 1);
    EXPECT_EQ(w.Deltas().back(), Duration::Minutes(7)) << "the pause itself is not counted";
    w.AnswerBanks();
    EXPECT_EQ(OnlineBonusSystem::StoredOnline(), Duration::Zero);
    EXPECT_EQ(w.bonus.totalOnlineTime, Duration::Minutes(7));
}

// The refused 4 minutes stay stored, and the next pause adds the 2 counted since, which gives 6.
// If the pause replaced the value, the 4 minutes would be lost.
TEST(OnlineBonusSystem, AFailedBankKeepsItsTimeForTheNextPauseAndARejectedCheckReleasesTheGuard) {
    OnlineBonusWorld w;
    w.StartCounting();
    w.Minutes(4);
    FrameSchedule::Get().OnPause(true);
    FrameSchedule::Get().OnPause(false);
    // The bank of the 4 minutes is refused.
    w.Refuse();
    EXPECT_EQ(OnlineBonusSystem::StoredOnline(), Duration::Minutes(4));
    w.Minutes(2);
    FrameSchedule::Get().OnPause(true);
    EXPECT_EQ(OnlineBonusSystem::StoredOnline(), Duration::Minutes(6)) << "added to the unbanked time, not replacing it";

    // A check whose bank is refused lets the next check run.
    FrameSchedule::Get().OnPause(false);
    // Settles the bank of the 6 minutes, so the refusal further down hits the request of the check
    // under test and not an older one.
    w.world.AnswerRequests();
    OnlineBonusSystem::StoredOnline() = Duration::Minutes(1);
    // The guard is opened and a minute stored by hand, so that the check is free to start and has
    // something to bank.
    w.system->canUpdate = true;
    auto check = w.system->CheckOnlineBonus(true);
    // Holds right after the call because the check runs up to its first wait before it returns.
    EXPECT_FALSE(w.system->canUpdate);
    w.Refuse();
    EXPECT_TRUE(w.system->canUpdate);
}

// The scene passed is null throughout, as the start-up answers from its own flag. Leaving banks
// the 3 minutes, the 20 spent elsewhere count as zero, and on return only the new 2 are counted,
// not 22.
TEST(OnlineBonusSystem, AnEventStartupCountsOnlyInItsSceneAndRestartsCountingOnReturn) {
    OnlineBonusWorld w;
    w.StartCounting();
    w.Minutes(3);
    w.startup->counts = false;
    w.system->OnSceneChanged(nullptr);
    EXPECT_EQ(w.Deltas().back(), Duration::Minutes(3)) << "the event scene's time is banked on leaving it";
    w.AnswerBanks();
    w.Minutes(20);
    EXPECT_EQ(w.system->OnlineTime(), Duration::Zero) << "another scene counts nothing";
    w.startup->counts = true;
    w.system->OnSceneChanged(nullptr);
    w.Minutes(2);
    EXPECT_EQ(w.system->OnlineTime(), Duration::Minutes(2)) << "counting restarts on return";
}

TEST(OnlineBonusSystem, AnEndedRunIsFinishedAndAFullyTakenRunLeavesTheList) {
    {
        SCOPED_TRACE("ended with two reached steps");
        std::vector<std::shared_ptr<ITemporaryEvent>> listed;
        // The hooks are installed before the world is built, because its constructor already runs
        // a check that may list an icon. One icon is expected at most, so removing simply empties
        // the list.
        WorldObjectServices::Current().addTemporaryEvent = [&](std::shared_ptr<ITemporaryEvent> event) { listed.push_back(event); };
        WorldObjectServices::Current().removeTemporaryEvent = [&](const std::shared_ptr<ITemporaryEvent>&) { listed.clear(); };
        AutoScreens::ResetAll();
        OnlineBonusWorld w(Duration::Zero, Duration::Minutes(16), 2, /*endsInMinutes=*/-1);
        ASSERT_EQ(w.world.Sent<modules::OnlineBonus::Finish>().size(), 1u);
        w.world.AnswerRequests();
        w.world.Frames(2);
        EXPECT_TRUE(AutoScreens::ShowLaterQueue.empty() && !AutoScreens::activeScreen) << "an answer without stacks shows no popup";
        EXPECT_TRUE(listed.empty()) << "no run open: no icon";
        EXPECT_TRUE(w.system->canUpdate);
        AutoScreens::ResetAll();
    }
    {
        SCOPED_TRACE("ended with two reached rewards untaken, another start-up open");
        std::vector<std::shared_ptr<ITemporaryEvent>> listed;
        WorldObjectServices::Current().addTemporaryEvent = [&](std::shared_ptr<ITemporaryEvent> event) { listed.push_back(event); };
        WorldObjectServices::Current().removeTemporaryEvent = [&](const std::shared_ptr<ITemporaryEvent>&) { listed.clear(); };
        AutoScreens::ResetAll();
        // The world is built with the run already over, so the Finish request is waiting before
        // the next start-up is added to the configs. The system can therefore find that start-up
        // only when it continues after the answer.
        OnlineBonusWorld w(Duration::Zero, Duration::Minutes(16), 2, /*endsInMinutes=*/-1);
        auto data = configs::testing::MakeItem<configs::OnlineBonusData>(41001, "online bonus");
        const std::shared_ptr<OpenOnlineBonusStartup> next = OnlineBonusStepsOf5To15();
        next->duration = Duration::Days(1);
        data->elements = {next};
        w.world.configs->Reload({w.world.home, w.world.lagoon, data});
        ASSERT_EQ(w.world.sender->pending.size(), 1u);
        auto finish = std::dynamic_pointer_cast<modules::OnlineBonus::Finish>(w.world.sender->pending.front());
        ASSERT_NE(finish, nullptr);
        // Taken off the queue and answered by hand, since this answer has to carry rewards.
        w.world.sender->pending.pop_front();
        // The server awards the two reached steps (5 and 10 coins) and closes the run.
        w.bonus.endTime = Timestamp::Null;
        finish->response = std::make_shared<Inventory::RewardsResponse>();
        finish->response->rewards = {configs::ItemStack::Money(5), configs::ItemStack::Money(10)};
        finish->korv::RequestBase<void>::Success(korv::SharedMessage());
        w.world.Frames(2);
        std::vector<std::shared_ptr<OnlineBonusSystem::OnlineBonusReward>> popups;
        // The popup may still be queued or may already be on screen, so both places are searched.
        // Exactly one is expected, holding both stacks: 16 minutes reach the thresholds of 5 and
        // 15.
        for (const AutoScreens::Screen& screen : AutoScreens::ShowLaterQueue) {
            if (auto popup = std::dynamic_pointer_cast<OnlineBonusSystem::OnlineBonusReward>(screen)) popups.push_back(popup);
        }
        if (auto shown = std::dynamic_pointer_cast<OnlineBonusSystem::OnlineBonusReward>(AutoScreens::activeScreen)) popups.push_back(shown);
        ASSERT_EQ(popups.size(), 1u) << "one popup for the run";
        const std::vector<configs::ItemStack> both{configs::ItemStack::Money(5), configs::ItemStack::Money(10)};
        EXPECT_EQ(popups.front()->rewards, both);
        const auto starts = w.world.Sent<modules::OnlineBonus::Start>();
        ASSERT_EQ(starts.size(), 1u) << "the next start-up starts in the same check";
        EXPECT_EQ(starts.front()->startup, next);
        w.world.AnswerRequests();
        w.world.Frames(2);
        EXPECT_EQ(listed.size(), 1u) << "the new run lists its icon";
        EXPECT_TRUE(w.system->canUpdate);
        AutoScreens::ResetAll();
    }
    {
        SCOPED_TRACE("every step reached and taken");
        std::vector<std::shared_ptr<ITemporaryEvent>> listed;
        WorldObjectServices::Current().addTemporaryEvent = [&](std::shared_ptr<ITemporaryEvent> event) { listed.push_back(event); };
        WorldObjectServices::Current().removeTemporaryEvent = [&](const std::shared_ptr<ITemporaryEvent>&) { listed.clear(); };
        // 30 minutes reach the last threshold, so whether the icon is listed now depends on
        // takenRewards alone.
        OnlineBonusWorld w(Duration::Zero, Duration::Minutes(30), 3);
        w.bonus.takenRewards = BitArray();
        for (std::int32_t i = 0; i < 3; ++i) w.bonus.takenRewards->Set(i, true);
        w.AnswerBanks();
        // Opened by hand so that the check below is not held back by an earlier one.
        w.system->canUpdate = true;
        auto check = w.system->CheckOnlineBonus(false);
        EXPECT_TRUE(listed.empty());
        // Untaking the last step's reward is the only change between the two checks, so the icon's
        // return can come from nothing else.
        w.bonus.takenRewards->Set(2, false);
        auto again = w.system->CheckOnlineBonus(false);
        ASSERT_EQ(listed.size(), 1u) << "a reward left to take keeps the icon";
        EXPECT_TRUE(listed.front()->exclamationMark());
        EXPECT_EQ(listed.front()->listTarget(), configs::TemporaryEventListTarget::RightList);
    }
    // The hooks above capture vectors local to their blocks, which are gone by now; empty ones
    // keep later tests from calling into them.
    WorldObjectServices::Current().addTemporaryEvent = [](std::shared_ptr<ITemporaryEvent>) {};
    WorldObjectServices::Current().removeTemporaryEvent = [](const std::shared_ptr<ITemporaryEvent>&) {};
}

// A reward view that records the stack it is given.
class RecordingStackView final : public ItemStackView {
public:
    // Recording replaces the drawing, so the test can compare the stack itself. The item view
    // still fades the icon, which is why the test gives this view one.
    void SetData(configs::ItemStack stack) override { shown = std::move(stack); }
    configs::ItemStack shown;
};

// Both reached steps show the done state; what sets them apart is the button and the reward's
// opacity. The collected one is dimmed to 0.5 and has no button, the untaken one stays at 1 and
// offers it.
TEST(OnlineBonusItemView, EachStepShowsItsStateAndOnlyAnUntakenReachedStepOffersItsReward) {
    struct Case {
        std::int32_t step;
        bool taken;
        const char* shown;
        bool takeButton;
        float rewardAlpha;
    };
    // Two steps reached (the first collected), the third in progress.
    const Case cases[] = {
        {0, true, "done", false, 0.5f},
        {1, false, "done", true, 1.0f},
        {2, false, "active", false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // 16 minutes lie past 15 and short of 30, so steps 0 and 1 are reached and step 2 is
        // running. No case expects the locked state.
        OnlineBonusWorld w(Duration::Zero, Duration::Minutes(16), 2);
        w.AnswerBanks();
        w.bonus.takenRewards = BitArray();
        w.bonus.takenRewards->Set(0, true);
        engine::core::ObjectTable& table = w.world.table();
        engine::core::SceneObject& root = table.Create("Step");
        auto& view = root.Add<OnlineBonusItemView>();
        // Stands in for the scene's own wiring: the view reaches its parts through these fields,
        // so they are set before SetData.
        view.activeState = &table.Create("active", &root);
        view.doneState = &table.Create("done", &root);
        view.lockState = &table.Create("lock", &root);
        view.takeRewardButton = &table.Create("take", &root);
        engine::core::SceneObject& rewardObject = table.Create("reward", &root);
        auto& reward = rewardObject.Add<RecordingStackView>();
        reward.icon = &table.Create("icon", &rewardObject).Add<engine::ui::SpriteImage>();
        view.reward = &reward;
        view.SetData(w.startup->steps[static_cast<std::size_t>(c.step)], c.step);
        EXPECT_EQ(view.doneState->ActiveSelf(), std::string(c.shown) == "done");
        EXPECT_EQ(view.activeState->ActiveSelf(), std::string(c.shown) == "active");
        EXPECT_FALSE(view.lockState->ActiveSelf());
        EXPECT_EQ(view.takeRewardButton->ActiveSelf(), c.takeButton);
        EXPECT_FLOAT_EQ(reward.icon->color.a, c.rewardAlpha);
        EXPECT_EQ(view.isActive, c.step == 2);
        EXPECT_EQ(reward.shown, w.bonus.StepReward(c.step)) << "this run's reward of the step";
        // The expected time is the sum of the steps before this one: 0 for the first, 5 for the
        // second and 5 + 10 = 15 for the third.
        EXPECT_EQ(view.stepTime, Duration::Minutes(c.step == 0 ? 0 : c.step == 1 ? 5 : 15));
    }
}

// A step view over the screen stage with a run whose first two steps are reached and untaken;
// requests wait for the test's answer.
class OnlineBonusTakeRewardTest : public PopupTest {
protected:
    // The members below are declared after this constructor but initialised before its body runs,
    // so bonus and view are ready here. The step index is set directly, since taking a reward is
    // tested without SetData.
    OnlineBonusTakeRewardTest() {
        profile.Add(bonus);
        const auto startup = OnlineBonusStepsOf5To15();
        bonus.startup = startup;
        bonus.currentStep = 2;
        bonus.endTime = Timestamp::Now() + Duration::Minutes(60);
        view.step = 0;
    }
    void Refuse(const char* message) {
        korv::SharedMessage failed;
        failed.Error = std::make_shared<korv::SharedError>();
        failed.Error->Message = message;
        sender->Answer(failed);
        world.Frames(2);
    }
    modules::OnlineBonus bonus;
    engine::core::SceneObject& stepObject = world.gui.Object("Step", &canvas);
    // Refers to a component of stepObject and dangles once that object is destroyed, so a test
    // must not use it after that.
    OnlineBonusItemView& view = stepObject.Add<OnlineBonusItemView>();
};

TEST_F(OnlineBonusTakeRewardTest, ARefusedTakeReleasesTheLockAndAnAnswerAfterTheViewIsGoneReturnsAtOnce) {
    // The task is kept so the test can see that it completes; the frames let the request reach the
    // sender.
    korv::Task<void> refused = view.TakeReward();
    world.Frames(2);
    ASSERT_EQ(sender->pending.size(), 1u);
    EXPECT_TRUE(ScreenController::Instance()->locked()) << "the screens wait for the answer";
    Refuse("Reward already taken");
    EXPECT_TRUE(refused.IsCompleted());
    EXPECT_FALSE(ScreenController::Instance()->locked()) << "a refusal releases the lock";

    // The screen closes (its step view destroyed) before the answer comes.
    korv::Task<void> late = view.TakeReward();
    world.Frames(2);
    ASSERT_EQ(sender->pending.size(), 1u);
    // Destroys the view while its coroutine still waits. The answer then has to finish the task
    // without the view and leave the screens unlocked, or the player would be stuck behind the
    // lock.
    world.gui.host().Table().Destroy(&stepObject);
    world.Frames(2);
    sender->Answer(korv::SharedMessage());
    world.Frames(2);
    EXPECT_TRUE(late.IsCompleted());
    EXPECT_FALSE(ScreenController::Instance()->locked());
}

}  // namespace
}  // namespace tamrows::client::testing
