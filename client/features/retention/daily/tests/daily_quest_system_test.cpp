/*
 * Drives the daily quest system, its banners, its day change and its screen through one fixture,
 * DailyQuestWorld. A test writes the quests module's fields directly, announces them with
 * Changed() or by starting the system or opening the screen, and then reads the popup queue, the
 * sent requests or the rendered labels. A sent request stays pending until PlayLocally or Refuse
 * settles it, so the test decides what happens between a request and its answer. The popup queue,
 * the GUI services, the balance and the systems are shared statics, which the fixture resets at
 * both ends; only one world may exist at a time.
 */
#include "client/features/retention/daily/daily_quest_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/features/retention/daily/daily_quest_new_screen.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/kernel/resource_fake_system.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/progression/daily_quest_exercises.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/economy/item_stack_serializer.h"
#include "shared/modules/progression/daily_quests.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/modules/commerce/payments.h"

namespace tamrows::client::testing {
namespace {

using configs::DailyQuestProgress;
using configs::ItemStack;
using korv::Duration;
using korv::Timestamp;
using GenericBanner = MainScreenNotificationSchedule<MainScreenNotificationViewGenericProgress, MainScreenNotificationGenericProgress>;

// A label's rendered text.
std::string DailyQuestCaption(const LText& label) {
    return label.text() != nullptr ? label.text()->Text().value_or("<none>") : "<none>";
}

// Three whole days and one hour after the startTime given to the data below. The sprint therefore
// starts exactly on a day boundary (kStart - 3'600), and the current day ends at kStart + 3'600.
constexpr std::int32_t kStart = 1'704'067'200 + 3 * 86'400 + 3'600;

// The test world over local play: a profile holding the DailyQuests module with a day that ends
// in an hour, a sprint of steps at 10, 20 and 30 points, three exercise kinds, a screen stack with
// a main screen, the reward screen and the daily quests screen (three cards) as their scenes build
// them, and a clock the test moves. Requests are recorded; the test plays them on the modules as
// the local server does, or refuses them.
class DailyQuestWorld {
public:
    // Sets up the shared statics first, then the profile modules, the configs and the screens. It
    // doesn't start the DailyQuestSystem: a test fills `quests` first and then calls StartSystem,
    // so that it controls what the system finds when it starts.
    DailyQuestWorld() {
        AutoScreens::ResetAll();
        IEconomyBalance::SetCurrent(balance);
        // The local answers carry the awarded stacks.
        ItemStackSerializer::Register();
        // The home scene is open, so the popup queue may show.
        GuiServices::Current().worldSceneOpen = [] { return true; };
        // The modules are members of the fixture, so what a test later writes into `quests` is
        // what the system and the screen read.
        profile.Add(quests);
        profile.Add(status);
        profile.Add(payments);
        profile.Add(extra);
        ResourceFakeSystem::CreateSystem();
        ResourceFakeSystem::Instance()->Init();
        data = configs::testing::MakeItem<configs::DailyQuestsData>(0x7401, "DailyQuests");
        sprint = configs::testing::MakeItem<configs::DailyQuestsSprint>(0x7402, "Sprint");
        // The steps get the indexes 0, 1 and 2, which sprintRewardedIndx refers to. Each award is
        // as many coins as the step's score.
        for (std::int32_t score : {10, 20, 30}) {
            configs::GameEventScoreAward step;
            step.score = score;
            step.awards = {ItemStack::Money(score)};
            sprint->sprintSteps.push_back(step);
        }
        data->sprintsBySegmentation = {sprint};
        data->startTime = Timestamp(1'704'067'200);
        world.configs->Reload({world.home, world.lagoon, data, sprint});
        // Three separate objects of one class, so the kinds 0 to 2 passed to Quest differ by
        // pointer and not by type.
        for (auto& exercise : exercises) exercise = std::make_shared<configs::DailyQuestClearObstacleExercise>();
        quests.sprint = sprint;
        quests.sprintStarTime = Timestamp(kStart - 3'600);
        // No step is rewarded yet: the value is the index of the last rewarded step, and the first
        // step has index 0.
        quests.sprintRewardedIndx = -1;
        quests.timer = Timestamp(kStart + 3'600);

        engine::core::ObjectTable& table = world.table();
        engine::core::SceneObject& screensObject = table.Create("Screen controller");
        screensObject.Add<engine::ui::Canvas>();
        screens = &screensObject.Add<ScreenController>();
        hud = &LoadBareScreen<BannerHud>(table, "Main");
        reward = &ReadScreen<RewardScreen>(table, "RewardScreen", [&table](RewardScreen& s, engine::core::SceneObject& o) {
            s.header = &table.Create("Header", &o).Add<LText>();
        });
        screen = &ReadScreen<DailyQuestNewScreen>(table, "DailyQuests", [&table](DailyQuestNewScreen& s, engine::core::SceneObject& o) {
            const auto text = [&](const char* name) { return &table.Create(name, &o).Add<LText>(); };
            s.dailyTimer = text("Daily timer");
            s.dailyTimer2 = text("Daily timer 2");
            s.sprintTimer = text("Sprint timer");
            s.doneCount = text("Done");
            s.currentPoints = text("Points");
            s.totalPoints = text("Total");
            s.mainReward = &table.Create("Prize", &o);
            s.mainRewardOpened = &table.Create("Prize opened", &o);
            s.noQuestsGroup = &table.Create("No quests", &o);
            engine::core::SceneObject& group = table.Create("Quests", &o);
            s.questsGroup = &group;
            // A single card is built as the pattern for the list; the cards a test reads through
            // Card(index) come from the list's elements.
            engine::core::SceneObject& card = table.Create("Card", &group);
            card.Add<engine::ui::UiRect>();
            auto& render = AddRead<DailyQuestExerciseRender>(card);
            render.completedGroup = &table.Create("Completed", &card);
            render.activeGroup = &table.Create("Active", &card);
            render.task = &table.Create("Task", &card).Add<LText>();
            render.progressGroup = &table.Create("Progress", &card);
            render.canTakePrizeMark = &table.Create("Mark", &card);
            engine::core::SceneObject& collect = table.Create("Collect", &card);
            collect.Add<engine::ui::UiRect>();
            collect.Add<engine::ui::Button>();
            render.collectButton = &collect;
            engine::core::SceneObject& list = table.Create("Rewards", &card);
            engine::core::SceneObject& item = table.Create("Item", &list);
            auto& view = item.Add<ItemStackView>();
            view.count = &table.Create("Count", &item).Add<LText>();
            render.rewards.view = &view;
            s.exercises.view = &render;
        });
        (void)UIScreen<>::ShowRaw<BannerHud>();
        // Lets the main screen finish opening, so it lies at the bottom of the stack and is on top
        // again once the others are closed.
        world.Frames(3);
    }
    // The body runs before the members are destroyed, so the system is disposed while the modules,
    // the clock and the screens still exist. Clearing the statics keeps queued popups and the
    // balance from reaching the next test.
    ~DailyQuestWorld() {
        if (DailyQuestSystem* system = DailyQuestSystem::Instance()) system->Dispose();
        ResourceFakeSystem::Instance()->Dispose();
        AutoScreens::ResetAll();
        GuiServices::Reset();
        IEconomyBalance::SetCurrent(nullptr);
    }
    // A copy would share the raw screen pointers, and its destructor would reset the same statics
    // a second time.
    DailyQuestWorld(const DailyQuestWorld&) = delete;
    DailyQuestWorld& operator=(const DailyQuestWorld&) = delete;

    // A fresh system (as an initialisation makes it).
    DailyQuestSystem& StartSystem() {
        // Disposing of the former system first lets a test call this twice to play a
        // reinitialisation; the popup queue is left as it was.
        if (DailyQuestSystem* old = DailyQuestSystem::Instance()) old->Dispose();
        DailyQuestSystem::CreateSystem();
        DailyQuestSystem::Instance()->Init();
        return *DailyQuestSystem::Instance();
    }
    // An exercise of kind `kind` at current of max, yielding `points` and these rewards.
    DailyQuestProgress Quest(std::size_t kind, std::int32_t current, std::int32_t max, std::int32_t points = 0,
                             std::vector<ItemStack> rewards = {ItemStack::Money(3)}) const {
        DailyQuestProgress quest;
        quest.exercise = exercises[kind];
        quest.current = current;
        quest.max = max;
        quest.points = points;
        quest.rewards = std::move(rewards);
        return quest;
    }
    // Assigning to the module's fields is silent. Several edits followed by one call therefore
    // reach the listeners as a single change, as if one request had made them.
    void Changed() { quests.NotifyChanges(); }
    // The banners waiting in the popup queue, in order.
    std::vector<std::shared_ptr<MainScreenNotificationGenericProgress>> Banners() const {
        std::vector<std::shared_ptr<MainScreenNotificationGenericProgress>> found;
        for (const auto& queued : AutoScreens::ShowLaterQueue) {
            // Other popups share this queue, the system itself among them while a day change
            // waits, so entries of another type are passed over.
            if (const auto* banner = dynamic_cast<const GenericBanner*>(queued.get())) found.push_back(banner->data);
        }
        return found;
    }
    // The system is itself a queue entry when it offers the day change, and is found here by
    // pointer identity.
    bool SystemQueued() const {
        const auto& queue = AutoScreens::ShowLaterQueue;
        return std::find(queue.begin(), queue.end(), DailyQuestSystem::SharedInstance()) != queue.end();
    }
    // Settles the next pending request on the modules, then runs frames so that the code waiting
    // for the answer can go on.
    void PlayLocally() {
        world.PlayNextLocally();
        world.Frames(3);
    }
    // Fails the oldest pending request without running it on the modules, so their state stays as
    // it was. At least one request must be pending, since the front of an empty queue must not be
    // read.
    void Refuse(const std::string& message) {
        auto refused = world.sender->pending.front();
        // Taken off the queue before it fails, so a handler that sends a new request at once finds
        // the queue without the old one.
        world.sender->pending.pop_front();
        refused->Failure(std::make_exception_ptr(std::runtime_error(message)));
        world.Frames(3);
    }
    void OpenScreen() {
        (void)DailyQuestNewScreen::Show();
        world.Frames(5);
    }
    // Closes whatever is on top, be it the reward screen or the daily screen, so the order of
    // calls matters in tests that stack both.
    void CloseTop() {
        if (UIScreen<>* top = screens->GetTopScreen()) top->Close();
        world.Frames(5);
    }
    UIScreen<>* Top() const { return screens->GetTopScreen(); }
    DailyQuestExerciseRender* Card(int index) const { return screen->exercises.GetElement(index); }
    // A reference to no object counts as not shown.
    static bool Shown(const engine::core::ObjectRef<engine::core::SceneObject>& object) {
        return object.Get() != nullptr && object.Get()->ActiveSelf();
    }

    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    World world;
    WidgetProfile profile;
    // Built from `profile`, so it must stay declared after it; members are initialised in order of
    // declaration.
    TestGameClock clock{profile, kStart};
    modules::DailyQuests quests;
    Status status;
    modules::Payments payments;
    ProfileExtra extra;
    std::shared_ptr<configs::DailyQuestsData> data;
    std::shared_ptr<configs::DailyQuestsSprint> sprint;
    std::shared_ptr<configs::DailyQuestExerciseData> exercises[3];
    // These four point to components living in the object table of `world` and are not owned here.
    // The constructor sets them.
    ScreenController* screens = nullptr;
    BannerHud* hud = nullptr;
    RewardScreen* reward = nullptr;
    DailyQuestNewScreen* screen = nullptr;
};

// ---- Banners ----

TEST(DailyQuestBanners, TwoFinishedByOneRequestShowOneBannerAndTheSecondNoneLater) {
    DailyQuestWorld w;
    w.quests.active = {w.Quest(0, 0, 2), w.Quest(1, 0, 1), w.Quest(2, 0, 5)};
    w.StartSystem();
    // Checked first, so that an empty queue on the next line can't be put down to a requirement
    // that isn't met.
    ASSERT_TRUE(w.data->requirement().met());
    ASSERT_TRUE(w.Banners().empty());
    // Covered by the daily screen: the banners wait in the queue where the test can read them.
    w.OpenScreen();
    // Both exercises finish (2 of 2 and 1 of 1) before the one notification, so a single check
    // finds them together.
    w.quests.active[0].current = 2;
    w.quests.active[1].current = 1;
    w.Changed();
    ASSERT_EQ(w.Banners().size(), 1u);
    EXPECT_EQ(DailyQuestSystem::Instance()->knownCompletedQuests.size(), 2u) << "the second one is recorded all the same";
    // The first call repeats the check with nothing new; the second follows progress of 1 of 5,
    // which finishes nothing.
    w.Changed();
    w.quests.active[2].current = 1;
    w.Changed();
    EXPECT_EQ(w.Banners().size(), 1u) << "neither a later check nor unfinished progress adds one";
    EXPECT_TRUE(w.Banners().front()->hasCheckmark);
}

TEST(DailyQuestBanners, AReinitialisationRaisesTheBannerOfAnExerciseFinishedBeforeOnceMore) {
    DailyQuestWorld w;
    // Opened before the system starts, because the banner is raised during the start and must stay
    // in the queue to be counted.
    w.OpenScreen();
    w.quests.active = {w.Quest(0, 1, 1)};
    w.StartSystem();
    ASSERT_EQ(w.Banners().size(), 1u);
    // The new system starts without the old one's record of known exercises, so it takes the same
    // exercise as newly finished. The first banner is still queued, which makes two.
    w.StartSystem();
    EXPECT_EQ(w.Banners().size(), 2u);
    // The running system has recorded the exercise by now, so a further check adds nothing.
    w.Changed();
    EXPECT_EQ(w.Banners().size(), 2u);
}

TEST(DailyQuestBanners, OneRewardStackShowsThatStackAndSeveralShowTheGiftIcon) {
    struct Case {
        // Sprint points count as a reward of their own: 5 points and one stack make two rewards,
        // and the banner falls back to the gift icon just as it does for two stacks.
        const char* name;
        std::int32_t points;
        std::vector<ItemStack> rewards;
        const char* amount;  // null: the gift icon, no amount
    };
    const Case cases[] = {
        {"one stack", 0, {ItemStack::Money(7)}, "7"},
        {"points and a stack", 5, {ItemStack::Money(7)}, nullptr},
        {"two stacks", 0, {ItemStack::Money(7), ItemStack::Cash(1)}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailyQuestWorld w;
        w.OpenScreen();
        w.quests.active = {w.Quest(0, 1, 1, c.points, c.rewards)};
        w.StartSystem();
        ASSERT_EQ(w.Banners().size(), 1u);
        const auto banner = w.Banners().front();
        if (c.amount != nullptr) {
            ASSERT_NE(banner->resourceAmount, nullptr);
            EXPECT_EQ(banner->resourceAmount->Text().value_or(""), c.amount);
        } else {
            EXPECT_EQ(banner->resourceAmount, nullptr);
        }
    }
}

// ---- Day change ----

TEST(DailyQuestDayChange, WaitsWhileTheDailyScreenIsOpenThenCollectsGeneratesAndRearmsTheTimer) {
    DailyQuestWorld w;
    // One finished exercise that nobody collected, worth 4 coins, and one at 0 of 3. The first
    // gives the day change something to collect, and so a reward screen to wait for.
    w.quests.active = {w.Quest(0, 1, 1, 0, {ItemStack::Money(4)}), w.Quest(1, 0, 3)};
    DailyQuestSystem& system = w.StartSystem();
    w.OpenScreen();
    ASSERT_EQ(w.Top(), w.screen);
    // Moves the clock from kStart to kStart + 3'600, the very value of quests.timer.
    w.clock.Advance(3'600);
    w.world.Frames(3);
    EXPECT_TRUE(w.SystemQueued()) << "the timer's refresh offers the day change";
    EXPECT_TRUE(w.world.sender->pending.empty()) << "not over the daily quests screen";

    w.CloseTop();
    // With the main screen on top again, this check of the queue lets the waiting day change run.
    AutoScreens::CheckShowScreens();
    w.world.Frames(3);
    const auto collects = w.world.Sent<modules::DailyQuests::CollectExerciseRewards>();
    ASSERT_EQ(collects.size(), 1u);
    // The day change collects for the whole day and names no slot; a collect from a card sends its
    // slot's index instead.
    EXPECT_EQ(collects[0]->questId, -1);
    w.PlayLocally();
    ASSERT_EQ(w.Top(), w.reward) << "the collected exercise's reward screen";
    EXPECT_TRUE(w.world.Sent<modules::DailyQuests::GenerateQuests>().empty()) << "generation waits for the reward screen";

    // Closing the reward screen is what lets the day change go on to its second request.
    w.CloseTop();
    ASSERT_EQ(w.world.Sent<modules::DailyQuests::GenerateQuests>().size(), 1u);
    // The record is already empty while the generation request is still pending, before any new
    // exercises arrive.
    EXPECT_TRUE(system.knownCompletedQuests.empty());
    w.PlayLocally();
    EXPECT_GT(w.quests.timer, Timestamp::Now());
    EXPECT_EQ(system.timer->curTime(), w.quests.timer) << "the timer is armed at the new day's end";
}

TEST(DailyQuestDayChange, AFailedGenerationLeavesTheModuleAndTheNextRefreshOffersItAgain) {
    DailyQuestWorld w;
    w.quests.active = {w.Quest(0, 0, 3)};
    // One second overdue from the outset, so the day change is due without moving the clock.
    w.quests.timer = Timestamp(kStart - 1);
    w.StartSystem();
    AutoScreens::CheckShowScreens();
    w.world.Frames(3);
    // The collect is sent even though the only exercise stands at 0 of 3 and there is nothing to
    // hand out.
    ASSERT_EQ(w.world.Sent<modules::DailyQuests::CollectExerciseRewards>().size(), 1u);
    w.PlayLocally();
    // Nothing was collected, so no reward screen has to be closed before generation follows.
    ASSERT_EQ(w.world.Sent<modules::DailyQuests::GenerateQuests>().size(), 1u);
    w.Refuse("generation refused");
    EXPECT_EQ(w.quests.timer, Timestamp(kStart - 1));
    EXPECT_EQ(w.quests.active.size(), 1u);
    // The failure alone doesn't queue the system again; that takes another refresh, which Changed
    // brings about below.
    EXPECT_FALSE(w.SystemQueued());

    // The open daily screen holds the day change back, so the system stays in the queue where the
    // test can see it.
    w.OpenScreen();
    w.Changed();
    EXPECT_TRUE(w.SystemQueued()) << "offered again while the day is overdue";
}

// ---- Sprint and cards ----

TEST(DailyQuestSprint, AStepIsReachedFromExactlyItsScore) {
    struct Case {
        std::int32_t points, rewarded;
        bool canTake;
    };
    // The next step is the one after the rewarded index, and it needs its full score. With index 0
    // rewarded the next is step 1 at 20 points, so 10 is too few and 20 is enough. With 35 points,
    // step 2 at 30 can be taken after index 1, while after index 2 no step is left.
    const Case cases[] = {{9, -1, false}, {10, -1, true}, {10, 0, false}, {20, 0, true}, {35, 2, false}, {35, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.points << " points, rewarded " << c.rewarded);
        DailyQuestWorld w;
        w.quests.sprintPoitns = c.points;
        w.quests.sprintRewardedIndx = c.rewarded;
        EXPECT_EQ(DailyQuestSystem::CanTakeSprintReward(), c.canTake);
    }
}

TEST(DailyQuestSprint, TheScreenShowsTheReachedLevelAndTheFinalPrizeOpenedOnlyAtTheLastScore) {
    struct Case {
        std::int32_t points;
        const char* shown;
        bool opened;
    };
    // The label shows the score of the highest step reached, so 45 points still read "30", and 0
    // points read "0".
    const Case cases[] = {{0, "0", false}, {20, "20", false}, {30, "30", true}, {45, "30", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        DailyQuestWorld w;
        w.quests.active = {w.Quest(0, 0, 3)};
        w.quests.sprintPoitns = c.points;
        // All the steps count as rewarded in every case. The prize at 20 points stays closed
        // regardless, so its look follows the points and not this index.
        w.quests.sprintRewardedIndx = 2;
        w.OpenScreen();
        EXPECT_EQ(DailyQuestCaption(*w.screen->currentPoints.Get()), c.shown);
        EXPECT_EQ(DailyQuestWorld::Shown(w.screen->mainRewardOpened), c.opened);
        EXPECT_EQ(DailyQuestWorld::Shown(w.screen->mainReward), !c.opened);
    }
}

TEST(DailyQuestSprint, ACheckStartedSeveralTimesSendsOneRequestPerReachableStep) {
    DailyQuestWorld w;
    w.quests.sprintPoitns = 10;
    // Started three times without waiting: the first request is still pending when the second and
    // third checks run, and they must not send it again.
    for (int i = 0; i < 3; ++i) AwaitableExtensions::Eat(DailyQuestSystem::CheckAndTakeSprintReward());
    ASSERT_EQ(w.world.Sent<modules::DailyQuests::CollectSprintReward>().size(), 1u);
    w.PlayLocally();
    EXPECT_EQ(w.quests.sprintRewardedIndx, 0);
    w.CloseTop();
    AwaitableExtensions::Eat(DailyQuestSystem::CheckAndTakeSprintReward());
    // Sent keeps counting requests that were already answered, so an unchanged count means that no
    // new one went out.
    EXPECT_EQ(w.world.Sent<modules::DailyQuests::CollectSprintReward>().size(), 1u) << "nothing more is reachable";
    // Reaches step 1 and no further, so the two checks below may add just one request to the
    // count.
    w.quests.sprintPoitns = 20;
    AwaitableExtensions::Eat(DailyQuestSystem::CheckAndTakeSprintReward());
    AwaitableExtensions::Eat(DailyQuestSystem::CheckAndTakeSprintReward());
    EXPECT_EQ(w.world.Sent<modules::DailyQuests::CollectSprintReward>().size(), 2u);
}

TEST(DailyQuestCards, NothingActiveAndNothingQueuedShowsTheEmptyDayWithItsTimer) {
    DailyQuestWorld w;
    // A progress without an exercise stands for an empty slot.
    DailyQuestProgress empty;
    w.quests.active = {empty, empty};
    w.quests.completedCount = 2;
    w.OpenScreen();
    EXPECT_TRUE(DailyQuestWorld::Shown(w.screen->noQuestsGroup));
    EXPECT_FALSE(DailyQuestWorld::Shown(w.screen->questsGroup));
    const std::string timer = DailyQuestCaption(*w.screen->dailyTimer.Get());
    EXPECT_FALSE(timer.empty());
    EXPECT_EQ(DailyQuestCaption(*w.screen->dailyTimer2.Get()), timer);
    // The total is the completed count plus the filled slots plus the queued exercises: 2 + 0 + 0,
    // hence 2 of 2.
    EXPECT_EQ(DailyQuestCaption(*w.screen->doneCount.Get()), GlobalKeys::Relative(2.f, 2.f)->Text());
}

TEST(DailyQuestCards, CardsShowTheirStateAndAFailedCollectKeepsTheFinishedCardAndReleasesTheLock) {
    DailyQuestWorld w;
    // One slot of each sort: finished and ready to collect, under way at 1 of 4, and empty.
    w.quests.active = {w.Quest(0, 1, 1, 10), w.Quest(1, 1, 4), DailyQuestProgress()};
    w.quests.queued = {w.Quest(2, 0, 2)};
    w.OpenScreen();
    ASSERT_TRUE(DailyQuestWorld::Shown(w.screen->questsGroup));
    // Two filled slots and one queued exercise make 3; the empty slot isn't counted.
    EXPECT_EQ(DailyQuestCaption(*w.screen->doneCount.Get()), GlobalKeys::Relative(0.f, 3.f)->Text());
    EXPECT_TRUE(DailyQuestWorld::Shown(w.Card(0)->collectButton));
    EXPECT_FALSE(DailyQuestWorld::Shown(w.Card(1)->collectButton));
    EXPECT_TRUE(DailyQuestWorld::Shown(w.Card(2)->completedGroup)) << "an empty slot shows the finished look";
    EXPECT_EQ(w.Card(0)->rewards.Elements().size(), 2u) << "the sprint points and the coins";

    AwaitableExtensions::Eat(w.Card(0)->CollectPrize());
    ASSERT_EQ(w.world.Sent<modules::DailyQuests::CollectExerciseRewards>().size(), 1u);
    EXPECT_EQ(w.world.Sent<modules::DailyQuests::CollectExerciseRewards>()[0]->questId, 0);
    // The screens stay locked while the request is pending, and the failure path has to release
    // them as the success path does.
    EXPECT_TRUE(w.screens->locked());
    w.Refuse("collect refused");
    EXPECT_FALSE(w.screens->locked());
    EXPECT_EQ(w.Top(), w.screen);
    EXPECT_TRUE(DailyQuestWorld::Shown(w.Card(0)->collectButton));
    EXPECT_TRUE(DailyQuestWorld::Shown(w.Card(0)->canTakePrizeMark));

    // Still usable: the next collect goes through to its reward screen and the sprint check.
    AwaitableExtensions::Eat(w.Card(0)->CollectPrize());
    w.PlayLocally();
    EXPECT_FALSE(w.screens->locked());
    ASSERT_EQ(w.Top(), w.reward);
    // The collected exercise's 10 points went to the sprint, exactly the score of step 0.
    EXPECT_EQ(w.quests.sprintPoitns, 10);
    w.CloseTop();
    EXPECT_EQ(w.world.Sent<modules::DailyQuests::CollectSprintReward>().size(), 1u) << "the first step is reached";
    // Slot 0 held an exercise with a maximum of 1; the queued one has 2, which tells them apart.
    EXPECT_EQ(w.Card(0)->progress.max, 2) << "the queued exercise took the slot";
}

TEST(DailyQuestCards, AClosedScreenFollowsTheModuleNoMore) {
    DailyQuestWorld w;
    w.quests.active = {w.Quest(0, 0, 1), w.Quest(1, 0, 2)};
    w.OpenScreen();
    // Read while the screen is open, as the reference for the label after closing.
    const std::string done = DailyQuestCaption(*w.screen->doneCount.Get());
    w.CloseTop();
    ASSERT_EQ(w.Top(), w.hud);
    // Both edits would show on a screen still listening: the done count would change, and the
    // first card, now at 1 of 1, would offer its collect button.
    w.quests.completedCount = 5;
    w.quests.active[0].current = 1;
    w.Changed();
    w.world.Frames(3);
    EXPECT_EQ(DailyQuestCaption(*w.screen->doneCount.Get()), done);
    EXPECT_FALSE(DailyQuestWorld::Shown(w.Card(0)->collectButton));
}

}  // namespace
}  // namespace tamrows::client::testing
