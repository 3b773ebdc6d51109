/*
 * Checks which quests the hub makes visible and in what order, which notifications it queues when
 * a scene is entered, and how the quest cards follow. The fixture runs three kinds of expedition
 * with automatic screens off; SceneEnter then makes the hub derive its mode, quests and
 * notifications from the location. The visible quests and the cards are changed by separate calls,
 * so tests read the two apart.
 */
#include "client/features/expeditions/runtime/quest_hub_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/runtime/tests/support/quest_world.h"
#include "shared/configs/live/expeditions/simple_nodes.h"

namespace tamrows::client::testing {
namespace {

using configs::ExpeditionAccessibility;
using configs::testing::MakeNode;
using Strings = std::vector<std::string>;

// An exercise that is not done, so its quest waits.
std::shared_ptr<configs::ExpeditionNode> Exercise(std::int32_t fileId) {
    return MakeNode<configs::ENodeCharacterMilestone>(fileId, "exercise " + std::to_string(fileId));
}

// A home-scene expedition (loaded first), a chapter expedition with two quests and an event
// expedition with one; the queue is inspected, not shown.
struct ThreeKinds {
    ThreeKinds() {
        // Switched off before Begin, so that nothing queued is shown and taken off the queue
        // before a test reads it.
        QuestHud::acceptsAutoScreens = false;
        home = w.Expedition(7301, {QuestWorld::Quest(1, "Home", {Exercise(2)})}, ExpeditionAccessibility::AutoStart, false);
        // File ids need to differ only within one expedition: this one uses 1 to 4, while 1 and 2
        // occur in the other two as well.
        chapter = w.Expedition(7302, {QuestWorld::Quest(1, "Regular 1", {Exercise(2)}), QuestWorld::Quest(3, "Regular 2", {Exercise(4)})},
                               ExpeditionAccessibility::AutoStart, true);
        event = w.Expedition(7303, {QuestWorld::Quest(1, "Event", {Exercise(2)})}, ExpeditionAccessibility::SpecialEvent, true);
        // The home-scene expedition goes in first and the event last, the reverse of the order
        // expected at home, so load order alone cannot give the right result.
        w.Begin({home, chapter, event});
    }
    QuestWorld w;
    std::shared_ptr<configs::ExpeditionData> home, chapter, event;
};

TEST(QuestHubSystem, TheLocationChoosesTheVisibleQuestsAndTheSceneEnterNotifications) {
    struct Case {
        const char* name;
        int location;  // 0 home, 1 the chapter's, 2 the event's
        QuestHubSystem::SortMode mode;
        Strings visible;
        Strings queued;
    };
    // Of the chapter's two quests only the first is announced, and the home-scene quest not at
    // all. The queue also has its own order: the regular notification precedes the event's,
    // although the event quest comes first among the visible ones.
    const std::vector<Case> cases = {
        {"at home: event first (key 0), regular (key 1), home-scene last (key 2)", 0, QuestHubSystem::SortMode::Home,
         {"Event", "Regular 1", "Regular 2", "Home"},
         {"Regular 1: Scene Enter First", "Event: Scene Enter Second"}},
        {"on a chapter location the home-scene quests are hidden", 1, QuestHubSystem::SortMode::ChapterExpedition,
         {"Event", "Regular 1", "Regular 2"},
         {"Regular 1: Scene Enter First", "Event: Scene Enter Second"}},
        {"on an event location only its quests, and only the event notification", 2, QuestHubSystem::SortMode::EventExpedition,
         {"Event"},
         {"Event: Scene Enter Second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeKinds t;
        // The location has to be set before SceneEnter, which works from it. Location 0 enters
        // nothing and so stays at home, where expedition() is null.
        if (c.location == 1) t.w.EnterThrough(t.chapter);
        if (c.location == 2) t.w.EnterThrough(t.event);
        t.w.SceneEnter();
        t.w.Frames(2);
        EXPECT_EQ(t.w.hub->mode(), c.mode);
        EXPECT_EQ(t.w.hub->expedition().get(), c.location == 1 ? t.chapter.get() : c.location == 2 ? t.event.get() : nullptr);
        EXPECT_EQ(t.w.Visible(), c.visible);
        EXPECT_EQ(t.w.Queued(), c.queued);
        std::string cards;
        // Cards() gives the names as one string with blanks between them, so the expected list is
        // joined the same way.
        for (const std::string& name : c.visible) cards += (cards.empty() ? "" : " ") + name;
        EXPECT_EQ(t.w.Cards(), cards) << "the active list bound the visible quests again";
    }
}

TEST(QuestHubSystem, EnteringAgainReplacesTheQueuedInProgressNotificationsButKeepsNewAndManualOnes) {
    ThreeKinds t;
    t.w.SceneEnter();
    const std::shared_ptr<ExpeditionQuest> home = t.w.Live(*t.home->elements[0]);
    std::make_shared<MainScreenQuestTask>(home, TaskShowMode::New, "New quest")->Show();
    std::make_shared<MainScreenQuestTask>(home, TaskShowMode::Manual, "Tutorial force open")->Show();
    // The first entry queued two InProgress notifications and the lines above added two more. This
    // entry drops the first two and appends fresh ones, so there are four again, with the kept New
    // and Manual ones now in front.
    t.w.SceneEnter();
    EXPECT_EQ(t.w.Queued(), (Strings{"Home: New quest", "Home: Tutorial force open", "Regular 1: Scene Enter First",
                                     "Event: Scene Enter Second"}));
}

TEST(QuestHubSystem, CardsAreAddedOnceFirstAndRedrawnThroughTheirExercises) {
    ThreeKinds t;
    t.w.SceneEnter();
    const std::shared_ptr<ExpeditionQuest> regular1 = t.w.Live(*t.chapter->elements[0]);
    const std::shared_ptr<ExpeditionQuest> regular2 = t.w.Live(*t.chapter->elements[1]);
    ASSERT_NE(regular1, nullptr);
    ASSERT_NE(regular2, nullptr);

    // Removed first, because a listed quest would keep its place. The first AddQuest then puts it
    // at the front and the second finds it listed and changes nothing.
    t.w.hub->RemoveQuest(regular2);
    t.w.hub->AddQuest(regular2);
    t.w.hub->AddQuest(regular2);
    EXPECT_EQ(t.w.Visible(), (Strings{"Regular 2", "Event", "Regular 1", "Home"})) << "one entry, at the front";
    t.w.hub->AddQuest(regular1);
    EXPECT_EQ(t.w.Visible(), (Strings{"Regular 2", "Event", "Regular 1", "Home"})) << "a listed quest keeps its place";

    // Builds the visible quests anew in sorted order, which undoes the front place that AddQuest
    // gave to Regular 2.
    t.w.hub->HardRefreshQuests();
    EXPECT_EQ(t.w.Cards(), "Event Regular 1 Regular 2 Home") << "the list bound to the rebuilt quests";
    MainScreenQuestView* card = t.w.hub->AddQuestView(regular2, false);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(t.w.hub->AddQuestView(regular2, false), card) << "an existing card is returned, none inserted";
    EXPECT_EQ(t.w.Cards(), "Event Regular 1 Regular 2 Home") << "an existing card keeps its place";
    t.w.hub->RemoveQuestView(regular2);
    // RemoveQuestView returns a task; the frames let the removal play out before a card for the
    // same quest is asked for again.
    t.w.Frames(2);
    MainScreenQuestView* again = t.w.hub->AddQuestView(regular2, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(t.w.Cards(), "Regular 2 Event Regular 1 Home") << "a new card comes first";

    // An exercise's redraw reaches the card of the quest that owns it, and only that card.
    MainScreenQuestView* other = t.w.hub->GetQuestView(regular1, false);
    ASSERT_NE(other, nullptr);
    for (const auto& quest : {regular1, regular2}) {
        // Both quests get the flag after their cards were made, so either card would show its
        // reward group once redrawn. The group therefore tells which card the refresh reached.
        std::const_pointer_cast<configs::ENodeQuest>(quest->data())->noResultScreen = configs::QuestFlags::AdvertiseReward;
    }
    t.w.hub->RefreshQuest(*regular2->exercises()[0]);
    EXPECT_TRUE(again->rewardGroup->ActiveSelf());
    EXPECT_FALSE(other->rewardGroup->ActiveSelf());
}

TEST(QuestHubSystem, ViewOperationsWithoutAListDoNothing) {
    ThreeKinds t;
    t.w.SceneEnter();
    const std::shared_ptr<ExpeditionQuest> regular1 = t.w.Live(*t.chapter->elements[0]);
    // Leaves the hub without a list while the list object itself lives on. The card methods then
    // return null, and RemoveQuestView returns a finished task that a caller can still wait for.
    t.w.hub->RemoveCurrentQuestList(*t.w.list);
    EXPECT_EQ(t.w.hub->currentQuestList(), nullptr);
    EXPECT_EQ(t.w.hub->AddQuestView(regular1, true), nullptr);
    EXPECT_EQ(t.w.hub->GetQuestView(regular1, true), nullptr);
    EXPECT_TRUE(t.w.hub->RemoveQuestView(regular1).IsCompleted()) << "no removal plays";
    EXPECT_EQ(t.w.Visible(), (Strings{"Event", "Regular 2", "Home"})) << "the quest left the visible quests all the same";
}

}  // namespace
}  // namespace tamrows::client::testing
