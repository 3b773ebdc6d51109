/*
 * Checks the quest notification from the task that shows it down to its exercise rows: when it is
 * skipped, what it lists, how long it stays and on which side its pointer sits. Most tests run an
 * expedition with a single quest, mark exercises done or set the money, and then open the panel
 * through a task, running frames until the task yields a panel or null. The pointer test needs no
 * task and calls the positioning method on the template itself.
 */
#include "client/features/expeditions/runtime/main_screen_quest_task.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/features/expeditions/runtime/expedition_client_types.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/tests/support/source_file.h"
#include "client/presentation/main_audio.h"
#include "client/widgets/tests/support/counting_hint.h"
#include "client/widgets/widget_types.h"
#include "engine/content/tree_reader.h"
#include "client/features/expeditions/runtime/tests/support/quest_world.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/configs/live/expeditions/simple_nodes.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using configs::testing::MakeNode;

// Changes the node in place and returns the same pointer, so it can wrap a construction. The key
// is built from the node's name, so nodes need different names to get different keys.
std::shared_ptr<configs::ExpeditionNode> Named(std::shared_ptr<configs::ExpeditionNode> node, const char* text) {
    node->text = korv::localization::Lkey<>(std::string("quest.") + node->name(), text);
    return node;
}

// An exercise asking for five coins.
std::shared_ptr<configs::ExpeditionNode> Coins(std::int32_t fileId) {
    auto node = MakeNode<configs::ENodeNeedResources>(fileId, "coins");
    configs::ENodeResourceStep step;
    step.resources = {ItemStack::Money(5)};
    node->SetSteps({step});
    return Named(node, "Bring five coins");
}

// The file id is part of the name and so gives each milestone its own text key: id 3 is named
// "milestone 3" and keyed "quest.milestone 3".
std::shared_ptr<configs::ExpeditionNode> Milestone(std::int32_t fileId, const char* text) {
    return Named(MakeNode<configs::ENodeCharacterMilestone>(fileId, "milestone " + std::to_string(fileId)), text);
}

// The world with one home-scene expedition of the quest's nodes, running.
struct OneQuest {
    explicit OneQuest(std::vector<std::shared_ptr<configs::ExpeditionNode>> exercises) {
        // The quest takes number 1, so callers number their exercises from 2 to keep them apart
        // within the expedition. Live can find the running quest only after Begin has started it.
        node = QuestWorld::Quest(1, "Lagoon quest", std::move(exercises));
        w.Begin({w.Expedition(7310, {node}, configs::ExpeditionAccessibility::AutoStart, false)});
        quest = w.Live(*node);
    }
    // Opens the quest's notification at once in the mode; the panel (null when none showed).
    MainScreenNotificationViewQuest* Open(TaskShowMode mode, const char* reason = "Manual open") {
        // ShowNow returns a task and not the panel, so frames have to run until it completes; only
        // then is its result read.
        const korv::Task<MainScreenNotificationViewQuest*> shown = std::make_shared<MainScreenQuestTask>(quest, mode, reason)->ShowNow();
        w.entities.world.engine.FramesUntil([&] { return shown.IsCompleted(); }, "panel", 30);
        return shown.GetResult();
    }
    // Sets the balance to count, whatever it was before, and notifies the inventory's listeners.
    // Tests call it before Open, so the panel is filled from the new balance.
    void SetMoney(std::int32_t count) {
        w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = count;
        w.profile.inventory.NotifyChanges();
    }
    QuestWorld w;
    std::shared_ptr<configs::ENodeQuest> node;
    std::shared_ptr<ExpeditionQuestBehaviour> quest;
};

// Describes each row by the groups that are active in it. The first word comes from completeGroup
// alone, and the two suffixes are tested independently, so a finished row can read "done normal"
// and a row with both groups on would show both words.
std::vector<std::string> Looks(const MainScreenNotificationViewQuest& panel) {
    std::vector<std::string> rows;
    for (const MainScreenNotificationViewQuestExercise* row : panel.exercises.Elements()) {
        std::string look = row->completeGroup->ActiveSelf() ? "done" : "open";
        if (row->completable->ActiveSelf()) look += " completable";
        if (row->normal->ActiveSelf()) look += " normal";
        rows.push_back(look);
    }
    return rows;
}

TEST(MainScreenNotificationViewQuest, ThePanelShowsTheHeaderExerciseItsResourcesAndTheRowsLooks) {
    struct Case {
        const char* name;
        int exercises;  // 1: the coins alone; 3: three milestones, the first done
        std::int32_t money;
        const char* header;
        bool resources;
        std::vector<std::string> rows;
    };
    // The coins exercise asks for five, so 5 is the lowest balance that makes its row completable
    // and 4 the highest that does not. In the last case the money plays no part: milestones ask
    // for no resources, so that group stays hidden.
    const std::vector<Case> cases = {
        {"one exercise, the coins held", 1, 5, "Bring five coins", true, {"open completable"}},
        {"one exercise, too few coins", 1, 4, "Bring five coins", true, {"open normal"}},
        {"three exercises, the first done; only the first row is marked", 3, 5, "Cross the bridge", false,
         {"done normal", "open normal", "open normal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<configs::ExpeditionNode>> exercises;
        if (c.exercises == 1) {
            exercises = {Coins(2)};
        } else {
            exercises = {Milestone(2, "Find the reeds"), Milestone(3, "Cross the bridge"), Milestone(4, "Reach the shore")};
        }
        OneQuest q(exercises);
        // Done before the panel opens, so the header has to pass over the first exercise and take
        // the text of the second.
        if (c.exercises == 3) q.w.Done(*exercises[0]);
        q.SetMoney(c.money);
        MainScreenNotificationViewQuest* panel = q.Open(TaskShowMode::Manual);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(HintWorld::TextOf(panel->header->text()), c.header);
        EXPECT_EQ(panel->resourcesGroup->ActiveSelf(), c.resources);
        EXPECT_EQ(panel->resources.itemsCount(), c.resources ? 1 : 0);
        EXPECT_EQ(Looks(*panel), c.rows);
        EXPECT_FALSE(panel->newGroup->ActiveSelf());
        EXPECT_FALSE(panel->rewardGroup->ActiveSelf()) << "the quest does not advertise its reward";
        EXPECT_TRUE(q.w.entities.world.Logged("Showing Quest Notification for Lagoon quest; reason: Manual open"));
        EXPECT_EQ(q.w.Cards(), "Lagoon quest") << "the panel points at the quest's card, inserted for it";
    }
}

TEST(MainScreenNotificationViewQuest, AManualPanelStaysFiveSecondsTheOthersOne) {
    struct Case {
        TaskShowMode mode;
        float alive, gone;
    };
    // Each case gives one time at which the panel must still be open and a later one at which it
    // must be gone, with a margin on both sides of the nominal five seconds or one.
    for (const Case c : {Case{TaskShowMode::Manual, 4.5f, 6}, Case{TaskShowMode::New, 0.5f, 1.6f}, Case{TaskShowMode::InProgress, 0.5f, 1.6f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        OneQuest q({Milestone(2, "Find the reeds")});
        // An ObjectRef and not a raw pointer, because the panel may be destroyed while the frames
        // run. The checks below count a destroyed panel and a closing one alike as gone.
        const engine::core::ObjectRef<MainScreenNotificationViewQuest> panel(q.Open(c.mode));
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->newGroup->ActiveSelf(), c.mode == TaskShowMode::New);
        // Times become frames of 0.1 seconds: a manual panel runs 45 frames to 4.5 and 15 more to
        // 6, the others 5 frames to 0.5 and 11 more to 1.6.
        q.w.entities.world.Frames(static_cast<int>(c.alive * 10), 0.1f);
        EXPECT_TRUE(panel && !panel->closing);
        q.w.entities.world.Frames(static_cast<int>((c.gone - c.alive) * 10), 0.1f);
        EXPECT_FALSE(panel && !panel->closing);
    }
}

TEST(MainScreenQuestTask, AnInProgressNotificationOfAQuestWhoseExercisesAreAllDoneIsSkipped) {
    struct Case {
        TaskShowMode mode;
        bool allDone;
        bool shown;
    };
    // Only the pair of InProgress and all done is skipped. One open exercise is enough to show an
    // InProgress notification, and the Manual and New modes show even a finished quest.
    for (const Case c : {Case{TaskShowMode::InProgress, true, false}, Case{TaskShowMode::InProgress, false, true},
                         Case{TaskShowMode::Manual, true, true}, Case{TaskShowMode::New, true, true}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.allDone ? " all done" : " one open"));
        auto first = Milestone(2, "Find the reeds");
        auto second = Milestone(3, "Cross the bridge");
        OneQuest q({first, second});
        // The completion popup of a quest all done stays queued.
        QuestHud::acceptsAutoScreens = false;
        q.w.Done(*first);
        if (c.allDone) q.w.Done(*second);
        // The rule is checked twice, on separate tasks: as the bare answer of CheckSkipShowing,
        // and through ShowNow, which Open calls and which must yield null for a skipped task.
        EXPECT_EQ(std::make_shared<MainScreenQuestTask>(q.quest, c.mode, "test")->CheckSkipShowing(), !c.shown);
        EXPECT_EQ(q.Open(c.mode) != nullptr, c.shown);
    }
}

// The sample's notification template reads cleanly and its authored parts work: over two
// exercises it lists two rows under the header of the open one, with the top pointer beside a
// card high on the screen, and stays three seconds.
TEST(MainScreenNotificationViewQuest, TheSampleTemplateReadsCleanlyAndFillsItsParts) {
    OneQuest q({Milestone(2, "Find the reeds"), Milestone(3, "Cross the bridge")});
    q.w.Done(*q.node->exercises[0]);
    engine::content::ContentTypes& types = q.w.entities.world.engine.host().Types();
    // The reader builds the file's components from these registered types, so all four
    // registrations come before ReadTree.
    RegisterGuiTypes(types);
    RegisterGuiWidgetTypes(types);
    RegisterPresentationTypes(types);
    RegisterExpeditionComponentTypes(types);
    const std::string file = "content/bundles/quest_notification/4d7e2a90c1b34f5e8a6d3c2b1e0f7a61.scene";
    engine::core::ObjectTable& table = q.w.entities.world.table();
    const engine::core::SceneHandle scene = table.CreateScene();
    const engine::core::SceneHandle previous = table.RootScene();
    // The new scene is the root only while the tree is read, which keeps the template's objects
    // apart from the world's own. The previous root is restored before the checks, so a failing
    // ASSERT cannot leave the wrong one in place.
    table.SetRootScene(scene);
    const auto read = engine::content::ReadTree(types, ReadSourceFile(file), file, table);
    table.SetRootScene(previous);
    ASSERT_TRUE(read.warnings.empty()) << read.warnings.front();
    ASSERT_EQ(read.roots.size(), 1u);
    auto* templ = read.roots[0]->Get<MainScreenNotificationViewQuest>();
    ASSERT_NE(templ, nullptr);
    EXPECT_FALSE(templ->Owner().ActiveSelf());
    // The sample brings its own durations; its 3 differs from the template used in the tests
    // above, whose panels are gone by 1.6 seconds unless opened manually.
    EXPECT_FLOAT_EQ(templ->duration, 3);
    EXPECT_FLOAT_EQ(templ->manualDuration, 5);
    // Loaded elements are keyed by type, so this replaces the world's template and the Open below
    // builds its panel from the sample.
    GUIProvider::LoadedUIElements()[typeid(MainScreenNotificationViewQuest)] = templ;
    // The card stands high: its list fills the upper part of the canvas.
    auto* listRect = q.w.list->Owner().Get<engine::ui::UiRect>();
    listRect->anchorMin = {0.05f, 0.7f};
    listRect->anchorMax = {0.15f, 0.95f};

    MainScreenNotificationViewQuest* panel = q.Open(TaskShowMode::InProgress, "Scene Enter First");
    ASSERT_NE(panel, nullptr);
    q.w.Frames(2);
    EXPECT_EQ(panel->exercises.itemsCount(), 2);
    EXPECT_EQ(HintWorld::TextOf(panel->header->text()), "Cross the bridge");
    EXPECT_TRUE(panel->exercises.GetElement(0)->completeGroup->ActiveSelf());
    EXPECT_FALSE(panel->exercises.GetElement(1)->completeGroup->ActiveSelf());
    EXPECT_FALSE(panel->resourcesGroup->ActiveSelf());
    EXPECT_FALSE(panel->newGroup->ActiveSelf());
    // The list's anchors start at 0.7 of the height, above the half at which the pointer changes
    // sides, so the top one is expected.
    EXPECT_TRUE(panel->pointerTop->ActiveSelf());
    EXPECT_FALSE(panel->pointerBottom->ActiveSelf());
}

TEST(MainScreenNotificationViewQuestExercise, HelpRunsTheHintAndClosesThePanelButNotOnceThePanelCloses) {
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "a closing panel" : "an open panel");
        OneQuest q({Milestone(2, "Find the reeds")});
        MainScreenNotificationViewQuest* panel = q.Open(TaskShowMode::Manual);
        ASSERT_NE(panel, nullptr);
        MainScreenNotificationViewQuestExercise& row = *panel->exercises.GetElement(0);
        auto hint = std::make_shared<CountingHint>();
        // Replaces the row's own help with a hint that counts its runs, so the click's effect can
        // be read as a number.
        row.help = hint;
        if (closing) panel->Close();
        row.HelpClick();
        EXPECT_EQ(hint->runs, closing ? 0 : 1);
        // True in both runs: HelpClick closes the open panel, and Close has already closed the
        // other. Only the hint's count tells the two apart.
        EXPECT_TRUE(panel->closing);
    }
}

TEST(MainScreenQuestTask, ANotificationThatReachesAStoppedQuestShowsNothingAndBringsNoCardBack) {
    OneQuest q({Milestone(2, "Find the reeds")});
    QuestHud::acceptsAutoScreens = false;
    // The exercise is finished before the quest node itself. The fixture still holds the stopped
    // behaviour, so a task can be made for it afterwards.
    q.w.Done(*q.node->exercises[0]);
    q.w.Done(*q.node);
    ASSERT_TRUE(q.quest->IsCompleted()) << "the completed quest's behaviour stopped";
    // Manual mode does not skip a quest whose exercises are all done, so the null comes from the
    // stopped behaviour and not from the skip rule.
    EXPECT_EQ(q.Open(TaskShowMode::Manual), nullptr);
    EXPECT_EQ(q.w.Cards(), "");
}

TEST(MainScreenNotificationViewQuest, ThePointerIsAboveOnlyWhenTheCardStandsHigherThanHalfTheBounds) {
    struct Case {
        float y;
        bool top;
        float pivotY;
    };
    QuestWorld w;
    MainScreenNotificationViewQuest& panel = *w.panelTemplate;
    // The bounds run from y 100 to 200, so the middle is 150. Exactly 150 still gets the lower
    // pointer and 150.5 the upper one. The case at 110 shows that the origin counts: half the
    // height alone would be 50 and would choose the upper pointer.
    const engine::math::Rect bounds{0, 100, 200, 100};
    // The same panel serves all cases, so each call has to switch off the side chosen by the one
    // before.
    for (const Case c : {Case{150, false, 0.2f}, Case{150.5f, true, 0.8f}, Case{190, true, 0.8f}, Case{110, false, 0.2f}}) {
        SCOPED_TRACE(c.y);
        panel.UpdateViewBasedOnPosition(TooltipPosition::Right, {50, c.y}, bounds);
        EXPECT_EQ(panel.pointerTop->ActiveSelf(), c.top);
        EXPECT_EQ(panel.pointerBottom->ActiveSelf(), !c.top);
        EXPECT_FLOAT_EQ(panel.tooltip->pivot.x, 0);
        // A pivot of 0.8 leaves four fifths of the tooltip below the card's point and 0.2 leaves
        // four fifths above it, so the panel extends towards the roomier side.
        EXPECT_FLOAT_EQ(panel.tooltip->pivot.y, c.pivotY);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
