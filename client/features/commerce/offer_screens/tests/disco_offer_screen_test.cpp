/*
 * Plays whole spins of the disco offer screen and checks which cells light up, which one plays its
 * award, and what becomes of the buttons, the reward screen and the offer's record. The fixture
 * builds offer, board and screen in code. A test opens a record with Open, adds wins with Win or a
 * request played locally, takes a baseline with Mark, starts the spin and steps it with Follow.
 * Mark has to come before the spin, since Follow finds visits by comparing against that baseline.
 */
#include "client/features/commerce/offer_screens/disco_offer_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/bank/purchase_button.h"
#include "client/features/commerce/offer_screens/tests/support/offer_screen_stage.h"
#include "client/gui/components/tests/support/anim_clips.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/widgets/tests/support/read_component.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_rect.h"
#include "shared/profile/rng.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using Disco = configs::DiscoOffer;
using modules::Offers;

// A screen that covers the disco screen.
class DiscoCoverScreen : public UIScreen<> {};

// A disco offer of 12 prizes (1 to 12 coins) in one pool; the first roll free, the others for 10
// coins. Its screen built as its scene is: 12 cells (each with its active and claimed looks, a
// prize view, a help button, a roll clip of 0.3 s on the cell and an award clip of 0.5 s on a
// child), the disco ball and explanation parts, the two roll buttons, the cost view and the
// purchase pair. The reward screen and a covering screen are loaded.
class DiscoOfferScreenTest : public ::testing::Test {
protected:
    static constexpr int kCells = 12;

    DiscoOfferScreenTest() {
        s.w.flow.profile.Add(rng);
        offer = configs::testing::MakeItem<Disco>(0x7d10, "Disco");
        Disco::PoolConfig pool;
        pool.paymentGroups = {0, 100};
        std::vector<configs::WeightedItem<ItemStack>> prizes;
        // Every prize has weight 1, so a roll drawn by the server rule can win any of them; tests
        // of such rolls read the won id back instead of expecting a fixed cell.
        for (int i = 1; i <= kCells; ++i) prizes.push_back({1, ItemStack::Money(i)});
        pool.rewards = {Dependency<std::vector<configs::WeightedItem<ItemStack>>>(0, prizes)};
        Disco::RollConfig free, paid;
        paid.cost = ItemStack::Money(10);
        // Two entries cover all twelve rolls: the second holds from roll 1 onwards, which is why
        // the last-roll test pays 10 coins at variant 11.
        pool.rolls = {Dependency<Disco::RollConfig>(0, free), Dependency<Disco::RollConfig>(1, paid)};
        offer->poolsPerPaymentGroup = {pool};
        s.Load({offer});

        engine::core::ObjectTable& table = s.table();
        screen = &ReadScreen<DiscoOfferScreen>(table, "DiscoOfferScreen", [&](DiscoOfferScreen& o, engine::core::SceneObject& root) {
            root.Add<engine::ui::UiRect>();
            o.discoBallParent = &table.Create("Ball", &root);
            o.explainParent = &table.Create("Explain", &root);
            engine::core::SceneObject& board = table.Create("Board", &root);
            board.Add<engine::ui::UiRect>();
            // The order of creation is the board index that the tests use for cells, from 0 to 11.
            for (int i = 0; i < kCells; ++i) o.discoItems.emplace_back(&Cell(board));
            o.freeRollButton = &Button(root, "Free");
            o.paidRollButton = &Button(root, "Paid");
            engine::core::SceneObject& cost = table.Create("Cost", &root);
            auto& costView = AddRead<ItemStackView>(cost);
            costView.count = &table.Create("Count", &cost).Add<LText>();
            o.paidRollCost = &costView;
            o.purchaseButton = &s.Pair(root);
        });
        cover = &LoadBareScreen<DiscoCoverScreen>(table, "Cover");
    }

    // Builds one cell in the order a scene read has: the view is attached unread, its references
    // are filled in, and FinishRead comes last, when the whole cell is in place.
    DiscoItemView& Cell(engine::core::SceneObject& board) {
        engine::core::ObjectTable& table = s.table();
        engine::core::SceneObject& cell = table.Create("Cell", &board);
        cell.Add<engine::ui::UiRect>();
        auto& view = cell.AttachUnread(std::make_unique<DiscoItemView>(), &engine::content::detail::CopyDescribed<DiscoItemView>,
                                       &engine::content::detail::RemapDescribed<DiscoItemView>);
        view.rollAnimation = ClipOn(cell, OneShot("roll", 0.3f));
        // The award clip sits on a child so that it has an animations component of its own.
        // Requests reads the play time from that component, so with both clips on one object a
        // roll could not be told from an award.
        view.awardAnimation = ClipOn(table.Create("Award", &cell), OneShot("award", 0.5f));
        view.activeParent = &table.Create("Active", &cell);
        view.doneParent = &table.Create("Done", &cell);
        engine::core::SceneObject& prize = table.Create("Prize", &cell);
        auto& prizeView = AddRead<ItemStackView>(prize);
        prizeView.count = &table.Create("Count", &prize).Add<LText>();
        view.itemStackView = &prizeView;
        view.helpButton = &Button(cell, "Help");
        table.FinishRead(cell, true, {&view});
        return view;
    }
    engine::ui::Button& Button(engine::core::SceneObject& parent, const char* name) {
        engine::core::SceneObject& object = s.table().Create(name, &parent);
        object.Add<engine::ui::UiRect>();
        object.Add<engine::ui::SpriteImage>();
        return object.Add<engine::ui::Button>();
    }

    // The record at roll `variant` with the prizes of `won` (board cells) won in order; then the
    // screen opened.
    void Open(std::int32_t variant = 0, const std::vector<int>& won = {}) {
        record = s.w.Record(offer, configs::OfferState::Active, s.w.In(86400));
        // The variant is the number of rolls already made: 0 makes the next roll the free one, 1
        // or more a paid one.
        record->variant = variant;
        (void)DiscoOfferScreen::Show(offer);
        s.Frames();
        ASSERT_TRUE(screen->IsFullyOpened());
        // The wins are recorded after the screen has drawn itself, so the board does not show them
        // as claimed yet. A test that wants them drawn calls UpdateState afterwards.
        for (int cell : won) Win(cell);
    }
    // Records the prize of the board cell as won, as the server's roll does (the board keeps its
    // drawing until the next redraw).
    void Win(int cell) {
        // The record has no disco state before its first win, so a fresh one is started then.
        const Disco::DiscoState* stored = Disco::TryGetOfferState<Disco::DiscoState>(record.get());
        Disco::DiscoState disco = stored != nullptr ? *stored : Disco::DiscoState();
        // The id comes from the cell itself, so the board must have been bound to the offer first;
        // Open sees to that.
        disco.AppendReward(screen->discoItems[static_cast<std::size_t>(cell)]->RewardId);
        // The state above is a copy, so the win counts only once it is written back.
        record->data.Set(disco);
    }
    // The frame of the latest roll (or award) request of each cell.
    std::vector<std::int64_t> Requests(bool award) const {
        std::vector<std::int64_t> frames;
        for (const auto& cell : screen->discoItems) {
            const UIAnimationReference& clip = award ? cell->awardAnimation : cell->rollAnimation;
            frames.push_back(clip.animations->playRequestTime());
        }
        return frames;
    }
    // Runs frames one at a time until the task ends (at most `limit`), noting the cells the light
    // visits (a new roll request) and those whose award plays, in order.
    struct Run {
        std::vector<int> visited, awarded;
    };
    // Notes the cells' requests before a spin starts (its first step plays at once).
    void Mark() {
        rolls_ = Requests(false);
        awards_ = Requests(true);
    }
    Run Follow(const korv::Task<void>& task, int limit = 2000) {
        Run run;
        // Starts from the baseline Mark left, not from the cells' present state, so a step played
        // inside the call that started the spin still counts as a visit.
        std::vector<std::int64_t> rolls = rolls_, awards = awards_;
        for (int frame = 0; frame < limit && !task.IsCompleted(); ++frame) {
            s.Frames(1);
            // Closing can leave the list without live cells, and such a frame is passed over. The
            // screen pointer itself must still be valid here.
            if (screen->discoItems.empty() || screen->discoItems.front().Get() == nullptr) continue;
            const std::vector<std::int64_t> nowRolls = Requests(false), nowAwards = Requests(true);
            for (int i = 0; i < kCells; ++i) {
                // A changed request time means the cell was played since the last look. Looking
                // after each single frame keeps the visits in time order; cells played within the
                // same frame come out in board order.
                if (nowRolls[static_cast<std::size_t>(i)] != rolls[static_cast<std::size_t>(i)]) run.visited.push_back(i);
                if (nowAwards[static_cast<std::size_t>(i)] != awards[static_cast<std::size_t>(i)]) run.awarded.push_back(i);
            }
            rolls = nowRolls;
            awards = nowAwards;
        }
        return run;
    }
    // The cells expected to light up when the light takes `count` steps along `order`, round and
    // round. A skipped cell still uses up its step but is left out: 29 steps over 12 cells with 0,
    // 2 and 9 skipped lose 3 + 3 + 2 steps and leave 21 visits.
    static std::vector<int> Laps(const std::vector<int>& order, int count, const std::vector<int>& skipped = {}) {
        std::vector<int> cells;
        for (int i = 0; i < count; ++i) {
            const int cell = order[static_cast<std::size_t>(i) % order.size()];
            if (std::find(skipped.begin(), skipped.end(), cell) == skipped.end()) cells.push_back(cell);
        }
        return cells;
    }
    // The board's cells in running order from a start, wrapping at the end: From(10) is 10, 11, 0,
    // 1 and so on up to 9.
    static std::vector<int> From(int start) {
        std::vector<int> order;
        for (int i = 0; i < kCells; ++i) order.push_back((start + i) % kCells);
        return order;
    }
    // The record as the module holds it now (a played request's patch replaces it).
    configs::OfferInfo& Current() const { return *s.w.offers.offers.GetOrDefault(offer); }
    bool Claimed(int cell) const { return screen->discoItems[static_cast<std::size_t>(cell)]->doneParent->ActiveSelf(); }

    OfferScreenStage s;
    // The profile's generator, which the server rule draws the prize with.
    RNG rng;
    std::shared_ptr<Disco> offer;
    std::shared_ptr<configs::OfferInfo> record;
    // Both screens belong to the object table. A test that destroys one must clear its pointer.
    DiscoOfferScreen* screen = nullptr;
    DiscoCoverScreen* cover = nullptr;
    std::vector<std::int64_t> rolls_, awards_;
};

TEST(DiscoSpinPath, TheRunMakesItsCirclesAndSlowsDownBeforeTheWonCell) {
    const struct {
        std::int32_t total, start, won;
        // In each row below the last two numbers differ by 6, the value passed as the last
        // argument of CalculateSpinPath.
        DiscoOfferScreen::SpinPath path;
    } cases[] = {
        {12, 0, 5, {15, 11, 3, 8, 23, 29}},
        // The won cell just before the start's next circle.
        {12, 7, 2, {15, 8, 10, 10, 25, 31}},
        // A board smaller than the slow run still lands on the won cell.
        {4, 1, 0, {5, 2, 2, 0, 5, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " cells from " + std::to_string(c.start) + " to " + std::to_string(c.won));
        const DiscoOfferScreen::SpinPath path = DiscoOfferScreen::CalculateSpinPath(c.total, c.start, c.won, 1.3f, 6);
        EXPECT_EQ(path.h, c.path.h);
        EXPECT_EQ(path.a, c.path.a);
        EXPECT_EQ(path.b, c.path.b);
        EXPECT_EQ(path.c, c.path.c);
        EXPECT_EQ(path.baseSwitches, c.path.baseSwitches);
        // For the three rows: 0 + 29 leaves 5 on 12 cells, 7 + 31 = 38 leaves 2 on 12 cells, and 1
        // + 11 = 12 leaves 0 on 4 cells.
        EXPECT_EQ(path.totalSwitches, c.path.totalSwitches);
        // After totalSwitches steps the light would stand on the won cell.
        EXPECT_EQ((c.start + path.totalSwitches) % c.total, c.won);
    }
}

// With the start at cell 0 and the win at cell 5 the path has 29 steps. The light plays on steps 0
// to 28, the last of them on cell 4 (28 % 12), and cell 5 then plays its award clip in place of a
// roll clip.
TEST_F(DiscoOfferScreenTest, TheLightRunsTwoCirclesAndFiveCellsToTheWonCellPassingClaimedCells) {
    const struct {
        const char* name;
        std::vector<int> before;  // the cells won by earlier rolls, the last one where the light starts
    } cases[] = {{"the first roll", {}}, {"claimed cells and the last win are passed over", {2, 9, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(static_cast<std::int32_t>(c.before.size()), c.before);
        // The redraw marks the earlier wins as claimed so that the light passes over them. It has
        // to happen before the new win is recorded, or cell 5 would be drawn as claimed too.
        screen->UpdateState();
        // This roll wins cell 5; the board still shows the state before it.
        Win(5);
        Mark();
    // Spin is called directly with its rewards, so no request is sent and the won cell is the one
    // recorded just above.
    const korv::Task<void> spin = screen->Spin({ItemStack::Money(6)});
        const Run run = Follow(spin);
        ASSERT_TRUE(spin.IsCompleted());
        EXPECT_EQ(run.visited, Laps(From(0), 29, c.before)) << "cells 0 to 11 twice, 0 to 4 once more";
        EXPECT_EQ(run.awarded, std::vector<int>{5});
        EXPECT_TRUE(s.RewardShownUnder(DiscoOfferScreen::ShowRewardText));
        // The spin ends with the reward screen open; the board is checked once that is closed.
        s.reward->Close();
        s.Frames();
        EXPECT_TRUE(Claimed(5)) << "the redraw marks the prize won";
        // Closed so that the next case can open the same screen again with a new record.
        screen->Close();
        s.Frames();
    }
}

TEST_F(DiscoOfferScreenTest, TheFirstRollGoesToTheServerAndStartsTheLightAtTheFirstCell) {
    Open();
    EXPECT_TRUE(screen->freeRollButton->Owner().ActiveSelf());
    EXPECT_FALSE(screen->paidRollButton->Owner().ActiveSelf());
    EXPECT_TRUE(screen->discoBallParent->ActiveSelf());
    EXPECT_FALSE(screen->explainParent->ActiveSelf());
    // Taken before the roll is even requested, so the light's first step cannot slip into the
    // baseline.
    Mark();
    const korv::Task<void> roll = screen->FreeRoll();
    s.Frames();
    EXPECT_FALSE(screen->freeRollButton->interactable) << "one roll at a time";
    ASSERT_EQ(s.SentCount<Offers::InteractWithOffer>(), 1u);
    EXPECT_TRUE(s.Locked());
    s.PlayLocally<Offers::InteractWithOffer>();
    EXPECT_FALSE(s.Locked());
    // Read through Current because the played request replaced the record; the pointer kept by the
    // fixture may still show the state before the roll.
    const std::int32_t wonId = Disco::GetLastRewardId(Current(), 1);
    ASSERT_GE(wonId, 0);
    const Run run = Follow(roll);
    ASSERT_TRUE(roll.IsCompleted());
    ASSERT_FALSE(run.visited.empty());
    EXPECT_EQ(run.visited.front(), 0) << "no earlier win: the light starts at the first cell";
    ASSERT_EQ(run.awarded.size(), 1u);
    // The draw is random, so the awarded cell is matched by its reward id and not by its position.
    EXPECT_EQ(screen->discoItems[static_cast<std::size_t>(run.awarded[0])]->RewardId, wonId);
    EXPECT_TRUE(s.RewardShownUnder(DiscoOfferScreen::ShowRewardText));
    s.reward->Close();
    s.Frames();
    EXPECT_TRUE(screen->freeRollButton->interactable);
    EXPECT_FALSE(screen->freeRollButton->Owner().ActiveSelf()) << "the next roll costs coins";
    EXPECT_TRUE(screen->paidRollButton->Owner().ActiveSelf());
    EXPECT_TRUE(screen->explainParent->ActiveSelf());
    EXPECT_EQ(screen->paidRollCost->stack(), ItemStack::Money(10));
}

// Being covered cuts the show short but not the result: the spin still completes and still opens
// the reward screen.
TEST_F(DiscoOfferScreenTest, ACoveredScreenStopsTheRunAtOnceAndSkipsTheAwardButTheRewardScreenOpens) {
    Open(1, {3});
    (void)UIScreen<>::ShowRaw<DiscoCoverScreen>();
    s.Frames();
    ASSERT_TRUE(cover->IsFullyOpened());
    ASSERT_FALSE(screen->IsFullyOpened());
    Mark();
    const korv::Task<void> spin = screen->Spin({ItemStack::Money(4)});
    const Run run = Follow(spin);
    EXPECT_TRUE(spin.IsCompleted());
    // The first step plays as soon as the spin starts, before a wait can notice the cover, so one
    // visit is allowed and none is accepted as well.
    EXPECT_LE(run.visited.size(), 1u) << "the run stops at its first step";
    EXPECT_TRUE(run.awarded.empty()) << "the finish is skipped";
    EXPECT_TRUE(s.RewardShownUnder(DiscoOfferScreen::ShowRewardText));
}

// Cell 3 is the one recorded win and therefore the cell the spin ends on. With no rewards to show,
// the finish and the redraw still take place.
TEST_F(DiscoOfferScreenTest, AnEmptyRewardListRedrawsWithoutTheRewardScreen) {
    Open(1, {3});
    ASSERT_FALSE(Claimed(3)) << "the board shows the state before the roll";
    Mark();
    const korv::Task<void> spin = screen->Spin({});
    const Run run = Follow(spin);
    EXPECT_TRUE(spin.IsCompleted());
    EXPECT_EQ(run.awarded, std::vector<int>{3});
    EXPECT_FALSE(s.reward->IsFullyOpened());
    EXPECT_TRUE(Claimed(3)) << "redrawn";
    EXPECT_TRUE(screen->IsFullyOpened());
}

TEST_F(DiscoOfferScreenTest, TheLastRollEndsTheOfferAndTheScreenClosesOnItsRedraw) {
    // Exactly the price of one roll, so after paying the balance is 0 and the money found at the
    // end is the prize alone.
    s.w.flow.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = 10;
    Open(kCells - 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    screen->UpdateState();
    ASSERT_TRUE(screen->paidRollButton->Owner().ActiveSelf());
    // The one prize left is the last cell's.
    const std::int32_t lastPrize = screen->discoItems[kCells - 1]->itemStackView->stack().amount;
    Mark();
    const korv::Task<void> roll = screen->InGamePurchaseRoll();
    s.Frames();
    s.PlayLocally<Offers::InteractWithOffer>();
    EXPECT_EQ(Current().state, configs::OfferState::Completed);
    EXPECT_EQ(s.w.flow.profile.inventory.money(), lastPrize) << "the server rule took the 10 coins and gave the last prize";
    const Run run = Follow(roll);
    EXPECT_EQ(run.awarded, std::vector<int>{11});
    s.reward->Close();
    // Closing the reward screen lets the redraw run; it finds the offer completed and closes the
    // screen, which takes some frames.
    s.Frames(5);
    EXPECT_EQ(screen->state(), UIScreen<>::State::None) << "the disco screen closed itself";
}

TEST_F(DiscoOfferScreenTest, StaleRollButtonsOnlyLog) {
    Open(1);
    // One coin short of the price of 10. At variant 1 the free roll is used up as well, so neither
    // button has a valid roll behind it.
    s.w.flow.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = 9;
    (void)screen->FreeRoll();
    (void)screen->InGamePurchaseRoll();
    s.Frames();
    EXPECT_EQ(s.SentCount<Offers::InteractWithOffer>(), 0u);
    EXPECT_TRUE(s.w.flow.world.Logged("[DiscoOfferScreen] Trying to make free roll while current roll has cost: null purchase"));
    EXPECT_TRUE(s.w.flow.world.Logged("[DiscoOfferScreen] Trying to make free roll while current roll has purchase: null or not enough"));
    EXPECT_TRUE(screen->freeRollButton->interactable);
    EXPECT_TRUE(screen->paidRollButton->interactable);
}

// Two ways to end without a spin. With no win on record the task is complete as soon as Spin
// returns, with no frame run; a refused request has to release the lock and make the button usable
// again.
TEST_F(DiscoOfferScreenTest, ASpinWithoutAWinLogsAndAbortsAndARefusedRollSpinsNothing) {
    Open();
    Mark();
    const korv::Task<void> spin = screen->Spin({ItemStack::Money(1)});
    EXPECT_TRUE(spin.IsCompleted());
    EXPECT_TRUE(s.w.flow.world.Logged("[DiscoOfferScreen] Spinning with no winnings. Abort."));
    const korv::Task<void> roll = screen->FreeRoll();
    s.Frames();
    s.Refuse<Offers::InteractWithOffer>();
    EXPECT_TRUE(roll.IsCompleted());
    EXPECT_FALSE(s.Locked());
    EXPECT_TRUE(screen->freeRollButton->interactable);
    EXPECT_FALSE(s.reward->IsFullyOpened());
}

TEST_F(DiscoOfferScreenTest, TheRollsOwnPurchaseSpinsAfterTheDelayAndShowsThePurchaseScreenTextOnly) {
    auto package = configs::testing::MakeComponent<configs::OfferDynamicPurchaseData>(0x7d11, "disco.roll");
    package->purchaseId = "disco.roll";
    package->pricepoint = s.w.flow.small;
    Open(1, {7});
    // Being on the screen's own purchase pair is what makes this package the roll's purchase; the
    // second package is never put there and must be left to the usual handling.
    screen->purchaseButton->SetProduct(package.get());
    const auto other = s.Package(0x7d12, "other", 5);
    bool showDefault = false;
    EXPECT_FALSE(screen->ShouldSuppressPaymentComplete(other.get(), {ItemStack::Money(8)}, showDefault));
    EXPECT_TRUE(showDefault) << "another purchase shows the usual purchase screen";
    const std::vector<std::int64_t> before = Requests(false);
    showDefault = false;
    EXPECT_TRUE(screen->ShouldSuppressPaymentComplete(package.get(), {ItemStack::Money(8)}, showDefault));
    EXPECT_TRUE(showDefault) << "text only";
    // The two waits bracket the delay: after 80 frames it has not passed, after 100 it has.
    s.Frames(80);
    EXPECT_EQ(Requests(false), before) << "nothing runs before 1.5 s";
    s.Frames(20);
    EXPECT_NE(Requests(false), before) << "the spin has started";
    // The player closes the screen: the spin under way ends with it.
    screen->Close();
    // The reward screen may or may not have opened by now, so it is closed only if it did, and the
    // remaining frames let the work under way finish.
    s.Frames(10);
    if (s.reward->IsFullyOpened()) s.reward->Close();
    s.Frames(5);
}

TEST_F(DiscoOfferScreenTest, ClosingMidSpinStopsTheRunAndNothingReachesADestroyedScreen) {
    Open(1, {3});
    Mark();
    korv::Task<void> spin = screen->Spin({ItemStack::Money(4)});
    // Long enough for the spin to be under way and short of its end, which the next line makes
    // certain.
    s.Frames(30);
    ASSERT_FALSE(spin.IsCompleted());
    screen->Close();
    // Taken after the close, so a cell played from here on would show as a difference.
    const std::vector<std::int64_t> rolls = Requests(false);
    // The limit of two frames is part of the check: the spin has to end almost at once, not run
    // out its path.
    const Run run = Follow(spin, 2);
    EXPECT_TRUE(spin.IsCompleted()) << "the wait under way ends with the close";
    EXPECT_EQ(Requests(false), rolls) << "no cell plays after the close";
    EXPECT_TRUE(run.awarded.empty());
    EXPECT_FALSE(screen->bgAnimation.IsPlaying());
    EXPECT_EQ(screen->state(), UIScreen<>::State::None);
    if (s.reward->IsFullyOpened()) s.reward->Close();
    s.Frames(5);

    // The screen object destroyed while the spin waits: the spin ends without touching it.
    Open(1, {3});
    spin = screen->Spin({ItemStack::Money(4)});
    s.Frames(30);
    ASSERT_FALSE(spin.IsCompleted());
    s.table().DestroyNow(&screen->Owner());
    // The pointer is dangling after DestroyNow. Follow reads the cells through it, so the loop
    // below steps the frames itself.
    screen = nullptr;
    // The limit of 600 frames makes a spin that never ends fail the test instead of hanging it.
    for (int i = 0; i < 600 && !spin.IsCompleted(); ++i) s.Frames(1);
    EXPECT_TRUE(spin.IsCompleted());
}

}  // namespace
}  // namespace tamrows::client::testing
