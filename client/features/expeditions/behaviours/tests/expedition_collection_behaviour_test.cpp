/*
 * Plays a chest-collection node against a simulated world and checks the screen it opens, the
 * requests it sends, the money it pays and the HUD announcements it makes. The fixture's
 * constructor prepares the configs, the node and the screen; a test then calls Place and Start in
 * that order, and Open for the chests it wants cleared. Opening goes through the scene record and
 * its change notice, not through the behaviour, so the tests see the behaviour's own reaction. A
 * request stays unanswered until a test plays, answers or refuses it, which makes the state
 * between sending and answer testable. The table test builds the fixture itself, once per case.
 */
#include "client/features/expeditions/behaviours/expedition_collection_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/tests/support/collection_world.h"
#include "client/features/expeditions/screens/collection_screen.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/world_objects/clearing/chest_entity_behaviour.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/scene_progress.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using configs::testing::MakeItem;
using configs::testing::MakeNode;

// A collection of three lagoon chests (3 and 4 hold shells, 5 a pearl) over ten minutes, paying 20
// coins; the collection screen with one row template, and the chests on the scene unless a test
// leaves some out.
class CollectionFixture {
public:
    // Leaves the node running but without a behaviour and without chests, so that a test can
    // choose which chests exist before the behaviour first looks at the scene.
    CollectionFixture() {
        node->targetScene = w.entities.world.lagoon;
        node->duration = korv::Duration(600);
        node->rewards = {ItemStack::Money(20)};
        // Chest 3 holds two shells and chest 4 one, so the shell row totals 3 and the pearl row 1.
        // The unequal amounts show which shell chest was counted: with chest 3 open the row reads
        // 2/3.
        for (const auto& [id, item, amount] : {std::tuple{3, shell, 2}, std::tuple{4, shell, 1}, std::tuple{5, pearl, 1}}) {
            configs::ENodeCollection::CollectionChestWrapper wrapper;
            wrapper.chest = configs::SceneIdRef(w.entities.world.lagoon, id);
            wrapper.item = item;
            wrapper.amount = amount;
            node->chests.push_back(wrapper);
        }
        w.entities.world.configs->Reload({w.entities.world.home, w.entities.world.lagoon, shell, pearl});
        w.Run({node});
        // The lambda wires the screen's widget fields by hand. It captures this although it uses
        // no member itself except w, through which the parts are created.
        screen = &w.Screen<CollectionScreen>("CollectionScreen", [this](CollectionScreen& s, engine::core::SceneObject& o) {
            s.rewardButton = &w.Part<engine::ui::Button>("Claim", o);
            s.progressGo = &w.Part("Progress", o);
            s.timer = &w.Part<LText>("Timer", o);
            engine::core::SceneObject& rows = w.Part("Rows", o);
            engine::core::SceneObject& row = w.Part("Row", rows);
            auto& view = AddRead<CollectionItemView>(row);
            view.completeMark = &w.Part("Done", row);
            view.questionMark = &w.Part("Missing", row);
            view.count = &w.Part<LText>("Count", row);
            // The one row is the template the list is drawn from. The list shows a row per item,
            // not per chest, so three chests give two rows, with shells first.
            s.requiredItems.view = &view;
        });
    }

    // The scene id must equal the id in the node's wrappers, as that is how a chest on the scene
    // is matched with a listed one. The config id is separate: chest 3 gets 30003. The chest's own
    // reward is a single coin, which keeps it distinct from the shells and pearls the node lists.
    // Positions are two units apart, at x 6, 8 and 10.
    void Place(std::vector<std::int32_t> ids) {
        for (const std::int32_t id : ids) {
            auto config = MakeItem<configs::MapChestData>(30000 + id, "Chest " + std::to_string(id));
            config->rewards = {ItemStack::Money(1)};
            chests.push_back(&w.Place<ChestEntityBehaviour>("Chest " + std::to_string(id), id, config,
                                                            {static_cast<float>(2 * id), 0, 0}));
        }
    }
    // The behaviour made over the scene, its start played and its record handed to it.
    void Start() {
        // The order matters. The behaviour first gets its scene, then the null record that makes
        // it send the node's start. PlayAll answers that start, and the record it leaves is what
        // Feed can hand over; fed earlier, the behaviour would still have no end time.
        behaviour = std::make_shared<ExpeditionCollectionBehaviour>(node);
        behaviour->SceneChanged(*w.scene);
        behaviour->UpdateProgress(nullptr);
        w.PlayAll();
        Feed();
    }
    // The behaviour is made by the fixture and not by the expedition system, so a test passes it
    // the current record by hand.
    void Feed() { behaviour->UpdateProgress(RecordOf()); }
    std::shared_ptr<configs::ExpeditionNodeProgress> RecordOf() {
        // Null when the node has no entry yet, which is the same value the behaviour takes as not
        // started.
        std::shared_ptr<configs::ExpeditionNodeProgress> record;
        w.running->progress.TryGetValue(node->fileId, record);
        return record;
    }
    // The server's clear of the chest: its bit set on the lagoon's record.
    void Open(std::int32_t id) {
        // Works on the record alone, so an id can be opened even when no such chest was placed.
        // Opening the same id twice leaves the bit as it was but still sends the change notice.
        // The two frames give the listeners time to react before the test checks anything.
        w.record->cleared.Set(SceneId{id}, true);
        w.scenes.NotifyChanges();
        w.Frames(2);
    }
    // Turns a row into one string such as "shells 2/3 missing", so that a single comparison covers
    // the item, both counts, the mark and the order of the rows. An item other than the shell is
    // reported as pearls.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (CollectionItemView* row : screen->requiredItems.Elements()) {
            rows.push_back(row->stack.ItemId() == shell->itemId ? "shells " : "pearls ");
            rows.back() += std::to_string(row->collectedCount) + "/" + std::to_string(row->totalCount) +
                           (row->completeMark->ActiveSelf() ? " done" : " missing");
            // The suffix appears in no expected string, so a row whose count text was not drawn
            // fails the comparison as well.
            if (row->count->text() == nullptr) rows.back() += " without count";
        }
        return rows;
    }

    // Declared first and therefore destroyed last: the behaviour below goes away while the scene,
    // clock and sender it works with still exist.
    CollectionWorld w;
    std::shared_ptr<configs::CollectionItem> shell = MakeItem<configs::CollectionItem>(0x7101, "shell");
    std::shared_ptr<configs::CollectionItem> pearl = MakeItem<configs::CollectionItem>(0x7102, "pearl");
    std::shared_ptr<configs::ENodeCollection> node = MakeNode<configs::ENodeCollection>(1, "chests");
    // Raw pointers in the order the ids were given to Place, so index 0 is the first id placed.
    std::vector<ChestEntityBehaviour*> chests;
    std::shared_ptr<ExpeditionCollectionBehaviour> behaviour;
    // Set at the end of the constructor and not owned here.
    CollectionScreen* screen = nullptr;
};

// Joins the fixture to gtest for TEST_F, while CollectionFixture itself stays usable as a plain
// local object.
class CollectionTest : public ::testing::Test, public CollectionFixture {};

TEST_F(CollectionTest, TheLastChestOpenedOpensTheScreenAndClaimingPaysUnderItsHeader) {
    Place({3, 4, 5});
    Start();
    // The end time is the clock's time at the start plus the node's 600 seconds.
    EXPECT_EQ(behaviour->finishTime().value, w.clock.now + 600);
    EXPECT_FALSE(screen->visible());
    Open(3);
    Open(4);
    EXPECT_FALSE(screen->visible()) << "a chest is still closed";
    // Counts items, not chests: two shells from chest 3 and one from chest 4 make 3.
    EXPECT_EQ(behaviour->TotalCollected(), 3);
    Open(5);
    ASSERT_TRUE(screen->visible()) << "the last chest opens the collection";
    EXPECT_TRUE(screen->rewardButton->Owner().ActiveSelf());
    EXPECT_FALSE(screen->progressGo->ActiveSelf());
    EXPECT_EQ(Rows(), std::vector<std::string>({"shells 3/3 done", "pearls 1/1 done"}));
    // The claim also closes the screen, and closing a complete collection could ask for the
    // completion too. The argument 1 stands for a claim with reward, and the list must hold it
    // once.
    screen->RewardButtonOnClick();
    w.Frames(30);
    EXPECT_EQ(w.CompletionArguments(), std::vector<std::int32_t>({1})) << "the claim and the closing send one request";
    EXPECT_FALSE(screen->visible());
    // The answer arrives after the collection screen has closed, so the reward header has to come
    // from the behaviour's waiting claim and not from an open screen.
    w.Answer({ItemStack::Money(20)});
    EXPECT_EQ(w.RewardHeader(), "Коллекция собрана!");
    ASSERT_TRUE(w.rewardScreen->rewards.has_value());
    EXPECT_EQ(w.rewardScreen->rewards->size(), 1u);
    EXPECT_NE(w.rewardScreen->fake, nullptr) << "the rewards are held back from the counters while they fly";
}

TEST_F(CollectionTest, TheSharedRulePaysAClaimOfEveryChest) {
    Place({3, 4, 5});
    Start();
    for (const std::int32_t id : {3, 4, 5}) Open(id);
    // Read after the chests are opened, so that the difference is the node's 20 coins alone.
    const std::int32_t before = w.profile.inventory.money();
    behaviour->CompleteButtonClick();
    // Plays the request through the shared rule instead of answering it with rewards chosen by the
    // test, so both the completed node and the money are the rule's own result.
    w.PlayAll(5);
    EXPECT_EQ(w.CompletionArguments(), std::vector<std::int32_t>({1}));
    EXPECT_TRUE(node->completed());
    EXPECT_EQ(w.profile.inventory.money(), before + 20);
}

TEST_F(CollectionTest, EachOpenedChestIsAnnouncedAndTheTimerOnlyRedrawsTheButton) {
    Place({3, 4, 5});
    Start();
    // Drops what Start announced, so that the list holds the reactions to the opened chests alone.
    w.collections.clear();
    Open(4);
    // The bit is already set, so this second notice changes nothing in the collection; three calls
    // therefore give two announcements.
    Open(4);
    Open(3);
    EXPECT_EQ(w.collections, std::vector<std::string>({"changed chests true", "changed chests true"}));
    w.collections.clear();
    // A fresh look at an unchanged record still announces the node, but with false, as no chest
    // was added.
    Feed();
    EXPECT_EQ(w.collections, std::vector<std::string>({"changed chests false"}));
}

TEST_F(CollectionTest, TheEndTimeWithAChestClosedClosesTheNodeWithoutReward) {
    Place({3, 4, 5});
    Start();
    Open(3);
    const std::int32_t before = w.profile.inventory.money();
    // One second past the 600 second duration, with chests 4 and 5 still closed. The timer then
    // sends the completion by itself, with 0 instead of the claim's 1.
    w.Advance(601);
    w.PlayAll(30);
    EXPECT_EQ(w.CompletionArguments(), std::vector<std::int32_t>({0}));
    EXPECT_TRUE(node->completed());
    EXPECT_EQ(w.profile.inventory.money(), before);
    EXPECT_EQ(w.RewardHeader(), "closed") << "nothing was awarded";
    EXPECT_FALSE(screen->visible());
}

TEST(ExpeditionCollectionBehaviour, ItCanBeCompletedOnlyWhenEveryListedChestIsOnTheSceneAndOpen) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> placed, opened;
        bool canComplete;
    };
    // Both conditions are needed. In the last two cases the opened bits alone do not suffice: with
    // 3 and 4 placed and opened, chest 5 is absent and the collection stays incomplete, and with
    // an empty scene even three set bits count for nothing.
    const std::vector<Case> cases = {
        {"every chest opened", {3, 4, 5}, {3, 4, 5}, true},
        {"one still closed", {3, 4, 5}, {3, 4}, false},
        {"one missing from the scene, the others opened", {3, 4}, {3, 4}, false},
        {"no chest on the scene", {}, {3, 4, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, since opened bits and a shown screen would carry over into
        // the next one.
        CollectionFixture f;
        f.Place(c.placed);
        f.Start();
        for (const std::int32_t id : c.opened) f.Open(id);
        EXPECT_EQ(f.behaviour->CanComplete(), c.canComplete);
        EXPECT_EQ(f.screen->visible(), c.canComplete) << "the screen opens only for a complete collection";
    }
}

TEST_F(CollectionTest, ARowPointsOnlyAtTheClosedChestsOfItsItem) {
    Place({3, 4, 5});
    Start();
    Open(3);
    // A click opens the screen for an unfinished collection too, which is the way to see rows that
    // are still missing something.
    behaviour->OnClick();
    w.Frames(5);
    ASSERT_TRUE(screen->visible());
    ASSERT_EQ(Rows(), std::vector<std::string>({"shells 2/3 missing", "pearls 0/1 missing"}));
    engine::ui::PointerData tap;
    // Index 0 is the shell row. Chest 3 is left out of the hint because it is open, and chest 5,
    // although closed, because it holds a pearl.
    screen->requiredItems.Elements()[0]->OnPointerClick(tap);
    w.Frames(3);
    std::string steps;
    for (const std::string& step : w.steps) steps += step + "; ";
    EXPECT_NE(steps.find("Chest 4"), std::string::npos) << steps;
    EXPECT_EQ(steps.find("Chest 3"), std::string::npos) << steps;
    EXPECT_EQ(steps.find("Chest 5"), std::string::npos) << steps;
    w.steps.clear();
    // Completes the shells at 3/3 while the pearl chest stays closed, so the missing hint is due
    // to the row and not to a finished collection.
    Open(4);
    screen->Refresh();
    screen->requiredItems.Elements()[0]->OnPointerClick(tap);
    w.Frames(3);
    EXPECT_TRUE(w.steps.empty()) << "a complete row shows no hint";
}

TEST_F(CollectionTest, AScreenOpenedBeforeTheStartIsAnsweredShowsNoTimerAndStaysOpen) {
    Place({3, 4, 5});
    // The same steps as Start, stopped before the start is answered: one request is out and there
    // is no record yet.
    behaviour = std::make_shared<ExpeditionCollectionBehaviour>(node);
    behaviour->SceneChanged(*w.scene);
    behaviour->UpdateProgress(nullptr);
    ASSERT_EQ(w.Count<modules::Expedition::StartNode>(), 1u);
    behaviour->OnClick();
    w.Frames(10);
    ASSERT_TRUE(screen->visible()) << "no end time: nothing to close at";
    EXPECT_FALSE(screen->timer->Owner().ActiveSelf());
    EXPECT_EQ(Rows(), std::vector<std::string>({"shells 0/3 missing", "pearls 0/1 missing"}));
    // Now the start is answered and its record handed over; the refresh lets the open screen pick
    // up the end time.
    w.PlayAll();
    Feed();
    screen->Refresh();
    EXPECT_TRUE(screen->timer->Owner().ActiveSelf()) << "the answer brings the end time";
}

TEST_F(CollectionTest, AFailedClaimShowsNoRewardScreenAndTheCollectionCanBeClaimedAgain) {
    Place({3, 4, 5});
    Start();
    for (const std::int32_t id : {3, 4, 5}) Open(id);
    ASSERT_TRUE(screen->visible());
    screen->RewardButtonOnClick();
    // Fails the claim in flight. The node must then count as not completed and still be claimable,
    // since its chests remain open.
    w.RefuseAll();
    w.Frames(30);
    EXPECT_EQ(w.RewardHeader(), "closed");
    EXPECT_FALSE(behaviour->IsCompleted());
    EXPECT_TRUE(behaviour->CanComplete());
    behaviour->CompleteButtonClick();
    EXPECT_EQ(w.CompletionArguments(), std::vector<std::int32_t>({1, 1})) << "the refused claim no longer blocks";
}

TEST_F(CollectionTest, AStoppedCollectionIgnoresItsCallbacksAndLeavesTheHud) {
    Place({3, 4, 5});
    Start();
    // Chest 5 is kept closed so that opening it after Stop would complete the collection if the
    // behaviour were still listening.
    for (const std::int32_t id : {3, 4}) Open(id);
    behaviour->Stop();
    EXPECT_EQ(w.collections.back(), "remove chests");
    w.collections.clear();
    // The start request is already among the sent ones, so the check compares with this count
    // rather than with zero.
    const std::size_t sent = w.sender->sent.size();
    Open(5);
    // Called directly, as a timer callback that arrives after the stop would be; the later Advance
    // covers the real passing of the end time.
    behaviour->OnTimerFinished();
    behaviour->OnClick();
    w.Advance(601);
    w.Frames(5);
    EXPECT_TRUE(w.collections.empty());
    EXPECT_EQ(w.sender->sent.size(), sent);
    EXPECT_FALSE(screen->visible());
    // Stop has already announced the removal, so destroying the behaviour must not announce it a
    // second time.
    behaviour.reset();
    EXPECT_TRUE(w.collections.empty()) << "removed once";
}

TEST_F(CollectionTest, ADestroyedCollectionCancelsItsTimerAndLeavesTheHud) {
    Place({3, 4, 5});
    Start();
    // Makes sure a timer is running, as otherwise the check after Advance would prove nothing.
    ASSERT_FALSE(behaviour->timer.curTime().IsNull());
    // Destroyed without Stop, so the destructor itself has to remove the HUD entry and cancel the
    // timer.
    behaviour.reset();
    EXPECT_EQ(w.collections.back(), "remove chests");
    const std::size_t sent = w.sender->sent.size();
    w.Advance(601);
    EXPECT_EQ(w.sender->sent.size(), sent);
}

TEST_F(CollectionTest, AnOpenedChestOfALiveCollectionFliesItsCollectionItems) {
    Place({3, 4, 5});
    // Here the system creates the live behaviour from the node, and the fixture's own behaviour
    // stays null.
    ExpeditionSystem& system = w.Start({w.data});
    (void)system;
    // Chest 3 was placed first. Its drops come from the node's wrapper, two shells as a special
    // stack, and not from the coin in the chest's config.
    const std::vector<ItemStack> drops = WorldObjectServices::Current().chestExpeditionDrops(*chests[0]);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].type, configs::StackType::Special);
    EXPECT_EQ(drops[0].ItemId(), shell->itemId);
    EXPECT_EQ(drops[0].amount, 2);
}

}  // namespace
}  // namespace tamrows::client::testing
