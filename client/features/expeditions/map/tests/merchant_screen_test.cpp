/*
 * Runs the merchant screen against a MerchantWorld with two recipes: planks at one wood for 3
 * money, three units, and a timed brick recipe. The tests set the sold counts and held items, open
 * the screen, and then read a row or call its handlers. A sale only sends a command; the shared
 * rule acts on it when PlayAll runs, so tests look at the lock, or change the record, between the
 * two. Edits made straight to the record reach an open screen through Feed.
 */
#include "client/features/expeditions/map/merchant_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/map/tests/support/merchant_world.h"
#include "shared/configs/live/expeditions/scene_nodes.h"

namespace tamrows::client::testing {
namespace {

using configs::ENodeMerchant;

class MerchantScreenTest : public ::testing::Test {
protected:
    MerchantWorld w;
};

// The planks recipe as its row shows it: "active", "help" while none is held, "sell" while the
// sell button takes taps, the held count and whether it is tinted as too few, and the award.
std::string Shown(const LText& label) { return static_cast<const engine::ui::TextLabel&>(label).text(); }

// Turns a row into one line of text so that a table can compare it in one check: two held planks
// give "held 2, sell, award 6". The parts under a hidden active state are not read.
std::string Describe(const MerchantRecipeView& row) {
    if (!MerchantWorld::Shown(row.activeState)) return MerchantWorld::Shown(row.doneState) ? "sold out" : "nothing";
    std::string text = "held " + Shown(*row.availableCount);
    if (row.availableCount->color == row.notEnoughColor) text += " (too few)";
    text += row.sellButton->interactable ? ", sell" : ", no sell";
    if (MerchantWorld::Shown(row.helpButton)) text += ", help";
    text += ", award";
    for (const std::int32_t amount : MerchantWorld::Award(row)) text += " " + std::to_string(amount);
    return text;
}

TEST(MerchantRecipeView, TheRowShowsWhatCanBeSoldNow) {
    struct Case {
        const char* name;
        std::int32_t held, sold;
        std::string row;
    };
    // The award is for the units that could be sold now, at 3 each: two held give 6, five held are
    // cut to the recipe's count of three and give 9. With none held the row still previews one
    // unit, 3. Three sold of three leaves nothing to sell, even with five held.
    const std::vector<Case> cases = {
        {"none held: help, no sale, the award for one unit", 0, 0, "held 0 (too few), no sell, help, award 3"},
        {"two held", 2, 0, "held 2, sell, award 6"},
        {"more held than the recipe's count: the award of the count", 5, 0, "held 5, sell, award 9"},
        {"sold out", 5, 3, "sold out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own world, since held items add up and sold counts would carry
        // over.
        MerchantWorld w;
        w.StartMerchant();
        w.Progress().completed = {c.sold, 0};
        w.Hold(w.wood, c.held);
        w.Open();
        ASSERT_TRUE(w.screen->visible());
        MerchantRecipeView* row = w.Row(0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Describe(*row), c.row);
        if (c.sold == 0) {
            EXPECT_NE(Shown(*row->leftCount).find('3'), std::string::npos) << "the units left";
        }
    }
}

TEST_F(MerchantScreenTest, HoldingMoreUnitsThanAreLeftSellsOnlyTheUnitsLeft) {
    w.StartMerchant();
    // One of three planks is sold, so two are left for the five wood held. The trade must be for
    // 2: wood goes from 5 to 3, money rises by 2 x 3 = 6, and the sold count ends at 1 + 2 = 3.
    w.Progress().completed = {1, 0};
    w.Hold(w.wood, 5);
    w.Open();
    const std::int32_t money = w.profile.inventory.money();
    w.Row(0)->OnSellClick();
    // Frames send the command but do not play it, which leaves the lock on and the command's
    // parameters readable.
    w.Frames(2);
    EXPECT_TRUE(w.Locked()) << "held while the trade runs";
    const std::vector<modules::Expedition::CompleteNode*> sent = w.Sent<modules::Expedition::CompleteNode>();
    ASSERT_EQ(sent.size(), 1u);
    const auto* trade = sent[0]->extra.TryGetPtr<ENodeMerchant::MerchantCompleteParameters>();
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->recipe, 0);
    EXPECT_EQ(trade->count, 2);
    w.PlayAll(5);
    EXPECT_FALSE(w.Locked());
    EXPECT_EQ(w.profile.inventory.ItemCount(w.wood->itemId), 3);
    EXPECT_EQ(w.profile.inventory.money(), money + 6);
    EXPECT_EQ(w.Progress().completed[0], 3);
    EXPECT_EQ(Describe(*w.Row(0)), "sold out") << "the screen redrew after the sale";
    EXPECT_FALSE(w.node->completed()) << "a trade keeps the merchant running";
}

TEST_F(MerchantScreenTest, ASaleOrPrizeTheSharedRuleRefusesReleasesTheLockAndKeepsTheScreen) {
    w.StartMerchant();
    w.Hold(w.wood, 2);
    w.Open();
    const std::int32_t money = w.profile.inventory.money();
    // The trade leaves while the server's record already holds the recipe as sold out.
    w.Row(0)->OnSellClick();
    w.Frames(1);
    // The record changes after the trade was sent and before PlayAll applies it, and without a
    // Feed, so the refusal has to come from the rule and not from the button.
    w.Progress().completed = {3, 0};
    w.PlayAll(5);
    EXPECT_FALSE(w.Locked());
    EXPECT_TRUE(w.screen->visible());
    EXPECT_EQ(w.profile.inventory.ItemCount(w.wood->itemId), 2) << "nothing was spent";
    // The prize while recipes remain.
    w.Progress().completed = {0, 0};
    // The handler is called directly, as the button is hidden while a recipe has units left.
    w.screen->OnTakeFinalPrize();
    w.Frames(1);
    EXPECT_TRUE(w.Locked());
    w.PlayAll(5);
    EXPECT_FALSE(w.Locked());
    EXPECT_TRUE(w.screen->visible());
    EXPECT_FALSE(w.node->completed());
    EXPECT_EQ(w.profile.inventory.money(), money);
}

TEST_F(MerchantScreenTest, TheFinalPrizeOnceEverythingIsSoldOutCompletesTheNodeAndCloses) {
    w.StartMerchant();
    // Planks have three units and bricks two, so these counts leave one plank; with 3 and 2 below
    // nothing is left.
    w.Progress().completed = {2, 2};
    w.Open();
    EXPECT_FALSE(MerchantWorld::Shown(w.screen->takeFinalPrizeButton)) << "a recipe has a unit left";
    w.Progress().completed = {3, 2};
    w.Feed();
    ASSERT_TRUE(MerchantWorld::Shown(w.screen->takeFinalPrizeButton));
    const std::int32_t money = w.profile.inventory.money();
    w.screen->OnTakeFinalPrize();
    w.PlayAll(30);
    EXPECT_TRUE(w.node->completed());
    EXPECT_EQ(w.profile.inventory.money(), money + 50);
    EXPECT_FALSE(w.screen->visible());
    EXPECT_FALSE(w.Locked());
}

TEST_F(MerchantScreenTest, AMerchantWithoutARecordIsShownWithoutStartingItsTimer) {
    // A close time is set although no record exists, so the hidden timer and the normal award of 5
    // come from the missing record; without a close time the better award would be off anyway.
    w.running->closeTimer = korv::Timestamp(w.clock.now) + korv::Duration::Hours(1);
    w.Hold(w.brick, 1);
    w.Open();
    EXPECT_EQ(w.Count<modules::Expedition::InteractWithNode>(), 0u);
    MerchantRecipeWithTimerView* timed = w.screen->timerRecipe.Get();
    EXPECT_TRUE(timed->Owner().ActiveSelf());
    EXPECT_FALSE(MerchantWorld::Shown(timed->timerPanel));
    EXPECT_EQ(MerchantWorld::Award(*timed), std::vector<std::int32_t>({5}));
    w.screen->Close();
    w.Frames(10);

    // With the record the first opening starts the timer; the next one leaves it running.
    w.StartMerchant();
    w.Open();
    EXPECT_EQ(w.Count<modules::Expedition::InteractWithNode>(), 1u);
    EXPECT_EQ(w.Progress().startTime, korv::Timestamp(w.clock.now));
    EXPECT_FALSE(w.Locked());
    w.screen->Close();
    w.Frames(10);
    w.Advance(60);
    w.Open();
    EXPECT_EQ(w.Count<modules::Expedition::InteractWithNode>(), 1u);
}

TEST(MerchantRecipeWithTimerView, TheBetterAwardLastsUntilTheEarlierEndThenTheScreenRedraws) {
    struct Case {
        const char* name;
        std::int64_t closesIn;  // seconds from the first talk; 0: no close time
        std::int64_t end;       // seconds of the better award; 0: none
    };
    // The end is the earlier of the recipe's ten minutes and the expedition's close: 3600 gives
    // 600, 300 gives 300. With no close time the award is 5 from the start.
    const std::vector<Case> cases = {
        {"the recipe's own ten minutes", 3600, 600},
        {"the expedition closes first", 300, 300},
        {"no close time: the shared rule pays the normal award", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MerchantWorld w;
        if (c.closesIn > 0) w.running->closeTimer = korv::Timestamp(w.clock.now) + korv::Duration(c.closesIn);
        w.StartMerchant();
        w.Hold(w.brick, 1);
        w.Open();
        MerchantRecipeWithTimerView* timed = w.screen->timerRecipe.Get();
        ASSERT_NE(timed, nullptr);
        if (c.end == 0) {
            EXPECT_FALSE(MerchantWorld::Shown(timed->timerPanel));
            EXPECT_EQ(MerchantWorld::Award(*timed), std::vector<std::int32_t>({5}));
            continue;
        }
        EXPECT_TRUE(MerchantWorld::Shown(timed->timerPanel));
        EXPECT_EQ(MerchantWorld::Award(*timed), std::vector<std::int32_t>({9}));
        // Two seconds short of the end the award is still 9; the three seconds added below go one
        // past it, for example 598 and then 601. No Feed is called, so the redraw has to come from
        // the screen itself.
        w.Advance(c.end - 2);
        EXPECT_EQ(MerchantWorld::Award(*timed), std::vector<std::int32_t>({9})) << "two seconds before the end";
        w.Advance(3, 10);
        EXPECT_FALSE(MerchantWorld::Shown(timed->timerPanel)) << "the screen redrew itself at the end";
        EXPECT_EQ(MerchantWorld::Award(*timed), std::vector<std::int32_t>({5}));
    }
}

TEST(MerchantScreen, TheFindButtonLeadsToTheMerchantsLocationFromElsewhere) {
    struct Case {
        const char* name;
        bool location, onLagoon, completed;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"the location is another scene", true, false, false, true},
        {"already on the location", true, true, false, false},
        {"the expedition has no location", false, false, false, false},
        {"the node is completed", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MerchantWorld w;
        // The world's own expedition holds just the merchant, which serves the case without a
        // location. With one, the expedition is run again with a scene access node beside the
        // merchant: the home scene is elsewhere, the lagoon is where the player already is.
        if (c.location) {
            auto access = configs::testing::MakeNode<configs::ENodeSceneAccess>(2, "access");
            access->scene = c.onLagoon ? std::static_pointer_cast<configs::SceneData>(w.entities.world.lagoon)
                                       : std::static_pointer_cast<configs::SceneData>(w.entities.world.home);
            w.node->parents.clear();
            w.Run({w.node, access});
        }
        w.StartMerchant();
        if (c.completed) w.running->completed.Set(w.node->fileId, true);
        w.Open();
        EXPECT_EQ(MerchantWorld::Shown(w.screen->findButton), c.shown);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
