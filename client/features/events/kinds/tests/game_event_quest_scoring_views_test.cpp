// The quest board over an event's quests (task nodes of a running expedition kept by the
// expedition stand-in): the stars against the tasks seen at the last opening, the list order, the
// automatic claim of CollectAllRewards, and the board opened stand-alone on a global-tasks node.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/events/kinds/game_event_quest_scoring_views.h"
#include "client/features/events/core/tests/support/event_screen_world.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/kernel/kernel_stores.h"
#include "client/kernel/local_storage.h"
#include "engine/content/detail/copy_fields.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_stand_in.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"

namespace tamrows::client {
namespace {

using configs::ItemStack;
using Quests = configs::GameEventQuestScoringSystem;

// The event's quests in a collection mode the test picks (the event's own system collects by task).
class ModeQuests final : public Quests {
public:
    // Collecting by task is the default, so a stage that leaves this alone has no automatic claim
    // in its way; the claim test overwrites it before Load.
    configs::RewardCollectionMode mode = configs::RewardCollectionMode::CollectIndividualTaskRewards;
    configs::RewardCollectionMode rewardCollectionMode() const override { return mode; }
};

// Wraps a node as a quest task worth 10 points, so two collected tasks make exactly the 20 points
// of the stage's ladder line.
Quests::GameEventTask Task(std::shared_ptr<configs::ExpeditionNode> node) {
    Quests::GameEventTask task;
    task.node = std::move(node);
    task.points = 10;
    return task;
}

// Attaches a component the way a scene read does: it is attached unread, the callback fills its
// references, and FinishRead ends the read. The parts have to be set between the two calls, so
// that whatever FinishRead sets off finds them in place.
template <class T>
T& ReadBoardPart(engine::core::SceneObject& object, const std::function<void(T&)>& parts) {
    T& component = object.AttachUnread(std::make_unique<T>(), &engine::content::detail::CopyDescribed<T>,
                                       &engine::content::detail::RemapDescribed<T>);
    parts(component);
    object.Table().FinishRead(object, object.ActiveSelf(), {&component});
    return component;
}

// The board as its scene file lays it out (a row of six stars), outside any event screen; the
// event "Fair" with a quest system of the quests the test lists, each a chain of task nodes worth
// 10 points of a running expedition; one ladder line at 20 points.
class QuestStage {
public:
    QuestStage() {
        // Local storage outlives a stage, so it is cleared before anything else. The sorting test
        // builds a second stage while its first is still alive, and that one has to start from
        // nothing too.
        LocalStorage::Clear();
        w.profile.Add(expeditions);
        w.profile.Add(status);
        w.profile.Add(extra);
        quests->systemType = configs::ScoringSystemType::GlobalTasks;
        configs::GameEventScoreAward line;
        // Reached by two collected tasks, 2 x 10 = 20; one task leaves the board at 10 and the
        // award out of reach.
        line.score = 20;
        line.awards = {ItemStack::Money(5)};
        quests->scoreAwards = std::vector<configs::GameEventScoreAward>{line};
    }
    // Puts back the process-wide state: the services, which the global-tasks test fills through
    // InstallQuestScoringView, and the local storage. Without this a later test would open quest
    // boards through an earlier test's installation.
    ~QuestStage() {
        ExpeditionServices::Reset();
        LocalStorage::Unload();
    }
    // The raw pointers running, place and board lead to objects of this one stage, so a copy would
    // act on the original's expedition and board.
    QuestStage(const QuestStage&) = delete;
    QuestStage& operator=(const QuestStage&) = delete;

    // A quest of `tasks` task nodes; returns the nodes.
    std::vector<std::shared_ptr<configs::ExpeditionNode>> AddQuest(int tasks) {
        // Call this before Load, which hands the collected nodes to the expedition and initialises
        // the quest system. The order of calls fixes each quest's index, and both the counts given
        // to Collected and GetTasks() go by that index.
        Quests::ExtraRewards quest;
        std::vector<std::shared_ptr<configs::ExpeditionNode>> made;
        for (int t = 0; t < tasks; ++t) {
            auto node = configs::testing::MakeComponent<configs::ENodeCheat>(nextFile++, "task");
            quest.tasks.push_back(Task(node));
            nodes.push_back(node);
            made.push_back(node);
        }
        quests->extraPoints.push_back(quest);
        return made;
    }
    // Loads the event and the expedition, starts the expedition's record.
    void Load(bool withQuests = true) {
        // With false the quest system still exists and is initialised but is no element of the
        // event, so the board has nothing to find there.
        if (withQuests) w.event->elements.push_back(quests);
        // The gate joins every expedition and no test completes it, so a task with the gate as its
        // parent stays locked. It also gives the expedition a node when no quest was added.
        nodes.push_back(gate);
        expedition = configs::testing::MakeItem<configs::ExpeditionData>(0x7001, "expedition");
        expedition->elements = nodes;
        expedition->Init();
        w.Load({expedition});
        quests->Init();
        // Complete writes through this pointer, so it may be called only after Load.
        running = &expeditions.Start(*expedition);
        BuildBoard();
    }
    void Complete(const std::shared_ptr<configs::ExpeditionNode>& node) { running->completed.Set(node->fileId, true); }
    // Takes one count per quest in AddQuest order, each the number of that quest's tasks already
    // collected. Points come from these counts and not from completion alone: {2} on a two-task
    // quest gives 20.
    void Collected(std::vector<std::int32_t> counts) {
        w.record->GetComponentStorage(quests->fileId)->GetOrCreateNew<configs::QuestScoringSystemData>().collected = std::move(counts);
    }
    // The tasks seen completed at the last opening.
    void Seen(const std::vector<std::shared_ptr<configs::ExpeditionNode>>& seen) {
        // Stored under the event's item id and the quest system's file id, the pair the board
        // looks up, so it has to be written before Open. Not calling this leaves no record at all,
        // which is the state of a first opening.
        std::vector<korv::FileId> ids;
        for (const auto& node : seen) ids.push_back(node->fileId);
        LastProgressElements::Get(w.event->itemId, quests->fileId).UpdateSet(ids);
    }
    // Builds Place > Board > Row > Stars. The row is read first because the board's list takes it
    // as the view for its rows.
    void BuildBoard() {
        engine::core::SceneObject& place = w.world.table().Create("Place");
        engine::core::SceneObject& boardObject = w.Object("Board", place);
        engine::core::SceneObject& rowObject = w.Object("Row", boardObject);
        GameEventQuestScoringExerciseView& row = ReadBoardPart<GameEventQuestScoringExerciseView>(rowObject, [&](GameEventQuestScoringExerciseView& r) {
            r.starsContainer = &w.Object("Stars", rowObject);
            // Six stars are one more than the longest quest of these tests, so a five-task quest
            // shows that the spare star is hidden.
            for (int s = 0; s < 6; ++s) {
                engine::core::SceneObject& star = w.Object("Star", *r.starsContainer.Get());
                // Each star has two images: its own, and a child that is active only while a
                // change waits to be animated.
                GameEventQuestScoringExerciseView::Star parts;
                parts.image = &star.Add<engine::ui::SpriteImage>();
                parts.imageNew = &w.Object("New", star).Add<engine::ui::SpriteImage>();
                r.stars.push_back(parts);
            }
            r.starActive = active;
            r.starInactive = inactive;
            r.starCompleted = completed;
            r.checkbox = &w.Object("Check", rowObject);
            r.icon = &w.Object("Icon", rowObject).Add<engine::ui::SpriteImage>();
        });
        board = &ReadBoardPart<GameEventQuestScoringView>(boardObject, [&](GameEventQuestScoringView& b) { b.questList.view = &row; });
        // Kept for the global-tasks test, which passes this parent object, not the board itself,
        // to the service that opens the board.
        this->place = &place;
    }
    CommonGameEventWidget::OpenPriority Open() {
        // Starts at None so that the value returned is the one OnOpen put there.
        CommonGameEventWidget::OpenPriority priority = CommonGameEventWidget::OpenPriority::None;
        board->OnOpen(w.Behaviour(), priority);
        return priority;
    }
    std::vector<GameEventQuestScoringExerciseView*> Rows() const { return board->questList.Elements(); }
    // The queue is looked at again after each answer, so requests sent in reply to an answer are
    // played as well.
    void PlayAll() {
        while (!w.world.sender->pending.empty()) w.world.PlayNextLocally();
    }
    std::size_t Claims() const { return w.world.Sent<modules::GameEvents::ClaimReward>().size(); }

    testing::EventScreenWorld w;
    configs::testing::ExpeditionStandIn expeditions;
    Status status;
    ProfileExtra extra;
    std::shared_ptr<ModeQuests> quests = configs::testing::MakeComponent<ModeQuests>(9, "FairQuests");
    std::shared_ptr<configs::ExpeditionNode> gate = configs::testing::MakeComponent<configs::ENodeCheat>(99, "gate");
    std::vector<std::shared_ptr<configs::ExpeditionNode>> nodes;
    std::shared_ptr<configs::ExpeditionData> expedition;
    configs::ExpeditionProgress* running = nullptr;
    // Task nodes count up from 11, clear of 9 for the quest system and 99 for the gate. Completion
    // is kept by file id, so two nodes sharing one would complete together.
    std::int32_t nextFile = 11;
    // The three sprites are blank; the tests tell them apart by address alone.
    std::shared_ptr<engine::render::Sprite> active = std::make_shared<engine::render::Sprite>();
    std::shared_ptr<engine::render::Sprite> inactive = std::make_shared<engine::render::Sprite>();
    std::shared_ptr<engine::render::Sprite> completed = std::make_shared<engine::render::Sprite>();
    engine::core::SceneObject* place = nullptr;
    GameEventQuestScoringView* board = nullptr;
};

TEST(GameEventQuestScoringViewTest, StarsShowWhatWasSeenAndAnimateWhatIsNew) {
    enum Look { Done, ToDone, Active, ToActive, Inactive, Hidden };
    struct Case {
        const char* name;
        int completed, seen;
        std::vector<Look> stars;
        std::size_t animations;
    };
    // In the first case stars 1 and 2 were done at the last opening and star 3 was the active one.
    // With three done now, star 3 turns completed and star 4 becomes active, two animations; star
    // 5 stays inactive and star 6 has no task. In the second case nothing changed since, so none
    // wait.
    const std::vector<Case> cases = {
        {"3 of 5 done, 2 seen", 3, 2, {Done, Done, ToDone, ToActive, Inactive, Hidden}, 2},
        {"2 of 5 done, both seen", 2, 2, {Done, Done, Active, Inactive, Inactive, Hidden}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestStage t;
        const auto tasks = t.AddQuest(5);
        t.Load();
        for (int i = 0; i < c.completed; ++i) t.Complete(tasks[static_cast<std::size_t>(i)]);
        t.Seen({tasks.begin(), tasks.begin() + c.seen});
        t.Open();
        t.board->Refresh();
        ASSERT_EQ(t.Rows().size(), 1u);
        GameEventQuestScoringExerciseView& row = *t.Rows()[0];
        for (std::size_t s = 0; s < c.stars.size(); ++s) {
            SCOPED_TRACE(s);
            const auto& star = row.stars[s];
            const bool shown = star.image->Owner().ActiveSelf();
            const bool fresh = star.imageNew->Owner().ActiveSelf();
            switch (c.stars[s]) {
                case Hidden: EXPECT_FALSE(shown); break;
                case Done: EXPECT_EQ(star.image->sprite, t.completed.get()); EXPECT_FALSE(fresh); break;
                case Active: EXPECT_EQ(star.image->sprite, t.active.get()); EXPECT_FALSE(fresh); break;
                case Inactive: EXPECT_EQ(star.image->sprite, t.inactive.get()); EXPECT_FALSE(fresh); break;
                case ToDone:
                    EXPECT_EQ(star.image->sprite, t.active.get());
                    EXPECT_TRUE(fresh);
                    EXPECT_EQ(star.imageNew->sprite, t.completed.get());
                    break;
                case ToActive:
                    EXPECT_EQ(star.image->sprite, t.inactive.get());
                    EXPECT_TRUE(fresh);
                    EXPECT_EQ(star.imageNew->sprite, t.active.get());
                    break;
            }
        }
        EXPECT_EQ(t.board->fullyOpenedAnimations.size(), c.animations) << "they wait for the full opening";
        // The full opening plays them and records what is completed now.
        t.board->FullyOpened();
        EXPECT_TRUE(t.board->fullyOpenedAnimations.empty());
        LastProgressElements::Set* stored = nullptr;
        ASSERT_TRUE(LastProgressElements::TryGet(t.w.event->itemId, t.quests->fileId, stored));
        // The record now holds the current state: in the first case it grows from two tasks to
        // three, so the next opening would not animate them again.
        EXPECT_EQ(stored->Count(), c.completed);
        EXPECT_TRUE(stored->Contains(tasks[static_cast<std::size_t>(c.completed - 1)]->fileId));
    }
}

// A quest shows its node's icon; one whose node has none shows no icon at all (an empty image is a
// blank box in the row).
TEST(GameEventQuestScoringViewTest, AQuestWithoutAnIconShowsNone) {
    QuestStage t;
    // Both quests are equally active, so they keep config order and row 0 is the one with the
    // icon.
    const auto pictured = t.AddQuest(1);
    t.AddQuest(1);
    pictured.front()->overrideIcon = std::make_shared<Icon>();
    pictured.front()->overrideIcon->assetGuid = korv::Guid::NewGuid();
    t.Load();
    t.Open();
    t.board->Refresh();
    ASSERT_EQ(t.Rows().size(), 2u);
    EXPECT_TRUE(t.Rows()[0]->icon->Owner().ActiveSelf());
    EXPECT_FALSE(t.Rows()[1]->icon->Owner().ActiveSelf());
}

TEST(GameEventQuestScoringViewTest, QuestsSortUncollectedNewCompletedNewProgressActiveLockedThenSeenCompleted) {
    // The quests are added in the reverse of the expected order, so a board that merely kept
    // config order would fail on the rows.
    QuestStage t;
    const auto seenDone = t.AddQuest(1);
    const auto locked = t.AddQuest(1);
    const auto active = t.AddQuest(1);
    const auto progressed = t.AddQuest(2);
    const auto newDone = t.AddQuest(1);
    const auto uncollected = t.AddQuest(1);
    locked[0]->parents = {t.gate};
    t.Load();
    // Only the first of the two tasks of progressed is completed, which makes it new progress and
    // not a new completion.
    for (const auto& node : {seenDone[0], progressed[0], newDone[0], uncollected[0]}) t.Complete(node);
    // Quest 5 alone has a completed task with a count of 0, which puts it first as uncollected.
    // Quests 0, 3 and 4 have collected what they completed, so only the seen record tells them
    // apart.
    t.Collected({1, 0, 0, 1, 1, 0});
    t.Seen({seenDone[0]});
    t.Open();
    t.board->Refresh();
    const std::vector<std::size_t> expected = {5, 4, 3, 2, 1, 0};
    const auto rows = t.Rows();
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->data, t.quests->GetTasks()[expected[i]]);
    }
    // The first opening of a source has no record: nothing sorts as new, config order among equals.
    QuestStage fresh;
    const auto a = fresh.AddQuest(1);
    const auto b = fresh.AddQuest(1);
    fresh.Load();
    fresh.Complete(a[0]);
    // The completed task is already collected, so quest 0 cannot come first as uncollected. It
    // would still lead if it counted as new, and its place behind the active quest shows that it
    // does not.
    fresh.Collected({1, 0});
    fresh.Open();
    fresh.board->Refresh();
    ASSERT_EQ(fresh.Rows().size(), 2u);
    EXPECT_EQ(fresh.Rows()[0]->data, fresh.quests->GetTasks()[1]) << "active before seen completed";
}

TEST(GameEventQuestScoringViewTest, AReachedAwardIsClaimedByItselfOnlyWhenAllAreCollectedTogether) {
    struct Case {
        configs::RewardCollectionMode mode;
        std::size_t claims;
    };
    for (const Case& c : {Case{configs::RewardCollectionMode::CollectAllRewards, 1}, Case{configs::RewardCollectionMode::CollectIndividualTaskRewards, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        QuestStage t;
        t.quests->mode = c.mode;
        const auto tasks = t.AddQuest(2);
        t.Load();
        for (const auto& node : tasks) t.Complete(node);
        t.Collected({2});  // 20 points: the line is reached
        // The reached award raises the priority in both modes; the mode decides only whether the
        // board claims it by itself.
        EXPECT_EQ(t.Open(), CommonGameEventWidget::OpenPriority::UnclaimedReward);
        t.board->Refresh();
        t.w.world.Frames(12);  // 0.2 s
        EXPECT_EQ(t.Claims(), 0u) << "the claim waits half a second";
        // 42 frames have now passed, 0.7 s at 60 a second, which is beyond the half second the
        // claim waits.
        t.w.world.Frames(30);
        ASSERT_EQ(t.Claims(), c.claims);
        // The flag stays up after the request is sent and falls only once the answer has been
        // played, which is what holds back a second claim.
        EXPECT_EQ(t.board->claimQueued(), c.claims == 1);
        // Refreshes while the claim waits queue no second one.
        t.board->Refresh();
        t.board->Refresh();
        // Another 40 frames, about 0.67 s, are long enough for a wrongly queued second claim to
        // have been sent.
        t.w.world.Frames(40);
        EXPECT_EQ(t.Claims(), c.claims);
        if (c.claims == 0) continue;
        EXPECT_EQ(t.w.world.Sent<modules::GameEvents::ClaimReward>()[0]->component, t.quests);
        t.PlayAll();
        t.w.world.Frames(5);
        EXPECT_EQ(t.quests->level(), 1);
        EXPECT_FALSE(t.board->claimQueued());
        EXPECT_FALSE(t.w.controller->locked());
    }
}

TEST(GameEventQuestScoringViewTest, WithoutQuestsTheBoardStaysEmptyAtNormal) {
    QuestStage t;
    t.AddQuest(1);
    t.Load(false);
    EXPECT_EQ(t.Open(), CommonGameEventWidget::OpenPriority::Normal);
    t.board->Refresh();
    EXPECT_EQ(t.board->quests, nullptr);
    EXPECT_TRUE(t.Rows().empty());
}

TEST(GameEventQuestScoringViewTest, OnAGlobalTasksNodeTheBoardClaimsThroughTheNode) {
    QuestStage t;
    // Only the expedition and the board are wanted here; the quests come from the node built next.
    t.Load(false);
    auto node = configs::testing::MakeComponent<configs::ENodeGlobalTasks>(50, "board");
    Quests::ExtraRewards quest;
    quest.tasks.push_back(Task(configs::testing::MakeComponent<configs::ENodeCheat>(51, "task")));
    // The same quest twice gives two rows, and claiming the one at index 1 shows that the request
    // carries the quest's position.
    node->tasks = {quest, quest};
    node->Init();
    // Has to run before the call below, as it supplies the openQuestScoringView function of the
    // current services.
    InstallQuestScoringView();
    const ExpeditionServices::QuestScoringView opened = ExpeditionServices::Current().openQuestScoringView(t.place, node);
    EXPECT_EQ(t.board->quests, node.get());
    // The rows are there without a call to Refresh, so opening through the service fills the board
    // itself.
    EXPECT_EQ(t.Rows().size(), 2u);
    // Filled on the open node screen, the board counts as fully opened: nothing waits to animate,
    // and the node's seen tasks are recorded (none completed yet).
    EXPECT_TRUE(t.board->isFullyOpened);
    EXPECT_TRUE(t.board->fullyOpenedAnimations.empty());
    LastProgressElements::Set* seen = nullptr;
    // The node takes the place of the event in the key: its owner's item id, or None without an
    // owner, with the node's own file id.
    EXPECT_TRUE(LastProgressElements::TryGet(node->owner() != nullptr ? node->owner()->itemId : korv::ItemId::None, node->fileId, seen));
    opened.refresh();
    // CollectAllRewards only hands back the delayed work, and the claim starts when Run is called.
    const DelayedTask claim = t.board->CollectAllRewards(0, nullptr);
    claim.Run();
    t.w.world.Frames(2);
    const korv::Task<void> collect = t.board->CollectIndividualTaskReward(node->GetTasks()[1], nullptr);
    t.w.world.Frames(2);
    // On a node both claims travel as InteractWithNode and p tells them apart: -1 for the ladder,
    // otherwise the index of the quest.
    const auto sent = t.w.world.Sent<modules::Expedition::InteractWithNode>();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->node, node);
    EXPECT_EQ(sent[0]->p, -1) << "the ladder's claim";
    EXPECT_EQ(sent[1]->p, 1) << "the second quest's points";
}

}  // namespace
}  // namespace tamrows::client
