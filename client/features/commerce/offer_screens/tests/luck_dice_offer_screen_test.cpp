/*
 * Rolls the luck dice on a small built board and checks that the pawn's walk, the dice faces and
 * the payouts agree with the position the server arrived at. DiceBoard owns the stage, the offer
 * and its record; a test calls Record, then Open, then either Roll, which clicks, answers the
 * request and watches the clips, or drives the click and the answer by hand to interrupt the roll
 * halfway. The request stays pending until the test answers it, which is what lets a test act
 * while the dice are still rolling. DiceFaces is also tested directly, without a board.
 */
#include "client/features/commerce/offer_screens/luck_dice_offer_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "client/features/commerce/offer_screens/tests/support/offer_screen_stage.h"
#include "client/gui/components/tests/support/anim_clips.h"
#include "client/kernel/engine_seams.h"
#include "client/widgets/popups/reward_screen.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/offers/luck_dice_offer.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/commerce/offers.h"

namespace tamrows::client::testing {
namespace {

using Dice = configs::LuckDiceOffer;

// The offer screens' stage with a luck-dice offer and its board built as its scene file holds it:
// 18 cells (an icon, the touch and win clips on a child, the pawn's move clip on the cell), both
// dice with a roll clip and six face clips, the pawn.
//
// The board pays 5 cash on cell 11 only and every roll is rewarded, so the server moves the pawn
// to cell 11 from wherever it stands (17 + 12, 9 + 2, 3 + 8); the main reward is at 3 rolls.
class DiceBoard {
public:
    // Builds the offer and loads it before the screen is read. The clips are short (0.05 to 0.2
    // s), so a whole roll fits into the 300 frames that Roll watches by default.
    DiceBoard() {
        dice = configs::testing::MakeItem<Dice>(0x7B01, "Dice");
        Dice::Segment board;
        Dice::Slot slot;
        slot.slot = 11;
        slot.reward = configs::ItemStack::Cash(5);
        board.fieldRewards = {slot};
        board.rewardProbabilityAfterRange = 1.0f;
        configs::GameEventScoreAward main;
        main.score = 3;
        main.awards = {configs::ItemStack::Cash(50)};
        board.mainRewards = {main};
        dice->segments = {board};
        stage.Load({stage.w.simple, stage.w.other, stage.w.rush, stage.w.noAds, dice});

        engine::core::ObjectTable& table = stage.table();
        screen = &ReadScreen<LuckDiceOfferScreen>(table, "LuckDiceOfferScreen", [&table, this](LuckDiceOfferScreen& s,
                                                                                               engine::core::SceneObject& o) {
            for (int i = 0; i < Dice::FIELD_SIZE; ++i) {
                engine::core::SceneObject& object = table.Create("Cell" + std::to_string(i), &o);
                object.Add<engine::ui::UiRect>();
                auto& cell = object.Add<LuckDiceCell>();
                engine::core::SceneObject& icon = table.Create("Icon", &object);
                icon.Add<engine::ui::UiRect>();
                cell.icon = &icon.Add<engine::ui::SpriteImage>();
                engine::core::SceneObject& touches = table.Create("Touch", &object);
                cell.touch = ClipOn(touches, OneShot("touch", 0.05f));
                cell.touchWin = ClipOn(touches, OneShot("win", 0.05f));
                cell.pawnMoveFrom = ClipOn(object, OneShot("move", 0.1f));
                s.cells.emplace_back(&cell);
            }
            // The tuples hold pointers to the screen's own fields, so one loop body fills both
            // dice in place.
            for (auto [roll, faces, name] : {std::tuple{&s.d1roll, &s.d1result, "Die1"}, std::tuple{&s.d2roll, &s.d2result, "Die2"}}) {
                engine::core::SceneObject& die = table.Create(name, &o);
                *roll = ClipOn(die, OneShot("roll", 0.2f));
                // Faces are added in the order 1 to 6, so face n sits at index n - 1; Roll relies
                // on this when it reads a face back.
                for (int face = 1; face <= 6; ++face) faces->push_back(ClipOn(die, OneShot("face" + std::to_string(face), 0.1f)));
            }
            s.pawnContainer = &table.Create("Pawn", &o);
            s.mainRewardCheck = &table.Create("Check", &o);
            s.mainRewardNoCheck = &table.Create("NoCheck", &o);
            engine::core::SceneObject& button = table.Create("Roll", &o);
            button.Add<engine::ui::UiRect>();
            s.rollButton = &button.Add<engine::ui::Button>();
        });
    }
    // The random hook is global. Clearing it here keeps a fixed value set by one test from
    // reaching the next, even when an assertion ends the test early.
    ~DiceBoard() { Engine::SetRandomValue(nullptr); }

    // The record: the dice held, the position and the rolls made, ending in a day.
    void Record(std::int32_t held, std::int32_t position, std::int32_t rolls = 0) {
        // The pointer is kept so that Progress can later read what the server wrote. Progress
        // dereferences it unchecked, so Record has to run before it.
        record = stage.w.Record(dice, configs::OfferState::Active, stage.w.In(86400));
        Dice::LuckDiceProgress progress;
        progress.dice = held;
        progress.position = position;
        progress.rolls = rolls;
        record->data.Set(progress);
    }
    void Open() {
        (void)LuckDiceOfferScreen::Show(dice);
        stage.Frames(120);
    }

    // What the roll showed, frame by frame: the cells whose move clip started, in order, with
    // their speeds; the cells that played the win clip; the face each die settled on.
    struct Seen {
        std::vector<int> moves;
        std::vector<float> speeds;
        std::vector<int> wins, touches;
        int face1 = 0, face2 = 0;
    };
    // Answers the roll's request as the server would (or refuses it) once the dice roll, and
    // watches the roll for `frames` frames.
    Seen Roll(bool answer = true, int frames = 300) {
        screen->RollClick();
        Seen seen;
        std::vector<bool> moving(cells(), false), winning(cells(), false), touching(cells(), false);
        for (int frame = 0; frame < frames; ++frame) {
            // Three frames have run by now, so the answer arrives after the click has taken effect
            // and not in the same frame.
            if (frame == 3 && !stage.w.flow.world.sender->pending.empty()) {
                if (answer) {
                    EXPECT_TRUE(stage.ReachPending<modules::Offers::InteractWithOffer>());
                    stage.w.flow.world.PlayNextLocally();
                } else {
                    // The text reappears in the log line that the refused-roll test looks for.
                    stage.w.flow.world.sender->FailPending("lost");
                }
            }
            stage.Frames(1);
            for (std::size_t i = 0; i < cells(); ++i) {
                LuckDiceCell& cell = *screen->cells[i];
                const bool move = cell.pawnMoveFrom.IsPlaying();
                // Counts a clip when it goes from idle to playing, so one that lasts several
                // frames is listed once. Sampling happens once a frame: a clip restarted without
                // an idle frame in between would not be counted again.
                if (move && !moving[i]) {
                    seen.moves.push_back(static_cast<int>(i));
                    seen.speeds.push_back(cell.pawnMoveFrom.animations->playingSpeed());
                }
                moving[i] = move;
                const bool win = cell.touchWin.IsPlaying(), touch = cell.touch.IsPlaying();
                if (win && !winning[i]) seen.wins.push_back(static_cast<int>(i));
                if (touch && !touching[i]) seen.touches.push_back(static_cast<int>(i));
                winning[i] = win;
                touching[i] = touch;
            }
            for (int face = 1; face <= 6; ++face) {
                // A later face overwrites an earlier one, so the value left at the end is the last
                // face clip that played.
                if (screen->d1result[static_cast<std::size_t>(face - 1)].IsPlaying()) seen.face1 = face;
                if (screen->d2result[static_cast<std::size_t>(face - 1)].IsPlaying()) seen.face2 = face;
            }
        }
        return seen;
    }
    std::size_t cells() const { return screen->cells.size(); }
    const Dice::LuckDiceProgress& Progress() const { return *record->data.TryGetPtr<Dice::LuckDiceProgress>(); }
    bool IconShown(int cell) const { return screen->cells[static_cast<std::size_t>(cell)]->HasIcon(); }
    std::int32_t Cash() { return stage.w.flow.profile.inventory.cash(); }

    OfferScreenStage stage;
    std::shared_ptr<Dice> dice;
    std::shared_ptr<configs::OfferInfo> record;
    LuckDiceOfferScreen* screen = nullptr;
};

// The faces must add up to the distance moved, and r picks among the possible splits. For 8 these
// are 6+2, 5+3, 4+4, 3+5 and 2+6, and 0.5 expects the middle one. 2 and 12 have a single split, so
// r makes no difference there.
TEST(LuckDiceOfferScreen, TheFacesFollowTheDistanceTheServerMoved) {
    const struct {
        std::int32_t delta;
        float r;
        std::pair<std::int32_t, std::int32_t> faces;
    } cases[] = {
        {2, 0.0f, {1, 1}}, {2, 0.99f, {1, 1}}, {12, 0.5f, {6, 6}},
        // 8: the first die falls from 6 to 2 as r rises.
        {8, 0.0f, {6, 2}}, {8, 0.5f, {4, 4}}, {8, 0.99f, {2, 6}},
        // 7: any of the six splits.
        {7, 0.0f, {1, 6}}, {7, 0.99f, {6, 1}}, {3, 0.6f, {2, 1}}, {11, 0.6f, {5, 6}},
        // No move (the server found no cell to land on): the faces stay on the dice.
        {0, 0.5f, {1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LuckDiceOfferScreen::DiceFaces(c.delta, c.r), c.faces) << c.delta << " at " << c.r;
    }
    // A first die of at least 2 together with a sum of 8 also proves that the second die never
    // exceeds 6.
    for (float r = 0; r < 1; r += 0.05f) {
        const auto [first, second] = LuckDiceOfferScreen::DiceFaces(8, r);
        EXPECT_GE(first, 2);
        EXPECT_EQ(first + second, 8);
    }
}

TEST(LuckDiceOfferScreen, ARollWalksThePawnCellByCellToWhereTheServerMovedIt) {
    // The longer the distance, the faster the expected move clips: 2 cells at 1.0, 8 at 1.3 and 12
    // at 1.5.
    const struct {
        const char* name;
        std::int32_t from;
        float speed;
        int face1, face2;
    } cases[] = {
        {"12 from 17 crosses the start", 17, 1.5f, 6, 6},
        {"2", 9, 1.0f, 1, 1},
        {"8", 3, 1.3f, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DiceBoard board;
        // With 0.5 the distance of 8 shows as 4 and 4, as in the DiceFaces table; 12 and 2 can
        // only be 6+6 and 1+1.
        Engine::SetRandomValue([] { return 0.5f; });
        board.Record(2, c.from);
        board.Open();
        EXPECT_TRUE(board.IconShown(11)) << "the reward cell shows its icon";
        const std::int32_t cash = board.Cash();
        const DiceBoard::Seen seen = board.Roll();
        // The stored position keeps counting past the last cell. From 17 it becomes 29, which
        // gives a delta of 12 and cell 29 % 18 = 11. A position wrapped to 11 would give -6 and an
        // empty walk.
        const std::int32_t delta = board.Progress().position - c.from;
        ASSERT_EQ((c.from + delta) % Dice::FIELD_SIZE, 11);
        std::vector<int> walked;
        // The move clip plays on the cell being left, so the start is listed and the landing cell
        // is not: from 17 that is 17, 0, 1 and so on up to 10, twelve moves.
        for (std::int32_t p = c.from; p < c.from + delta; ++p) walked.push_back(p % Dice::FIELD_SIZE);
        EXPECT_EQ(seen.moves, walked) << "one move from each cell left, the start crossed";
        for (float speed : seen.speeds) EXPECT_FLOAT_EQ(speed, c.speed);
        EXPECT_EQ(seen.face1, c.face1);
        EXPECT_EQ(seen.face2, c.face2);
        EXPECT_EQ(seen.wins, std::vector<int>{11}) << "the landing cell shows a reward";
        // The landing cell plays its win clip instead of the touch clip, so there is one touch
        // fewer than moves: 11 for the walk of 12.
        EXPECT_EQ(seen.touches.size(), walked.size() - 1) << "every cell passed is touched";
        EXPECT_FALSE(board.IconShown(11)) << "the cell under the pawn hides its icon";
        EXPECT_FALSE(board.screen->rollInProgress());
        EXPECT_EQ(board.Cash(), cash + 5) << "the landing cell paid";
        EXPECT_FALSE(board.stage.reward->IsFullyOpened()) << "the rewards fly, no reward screen";
    }
}

// Leaving n cells means entering n cells, and without a win clip the last one entered is touched
// like the others, so touches and moves are equal in number.
TEST(LuckDiceOfferScreen, ALandingWithoutARewardOnlyTouchesTheCellAndNothingFlies) {
    DiceBoard board;
    // No roll is rewarded: the server lands the pawn on a cell without a reward.
    board.dice->segments[0].rewardProbabilityAfterRange = 0.0f;
    board.Record(1, 0);
    board.Open();
    const std::int32_t cash = board.Cash();
    const DiceBoard::Seen seen = board.Roll();
    // Without this check a roll that never moved the pawn would pass the comparison of touches and
    // moves as 0 == 0.
    ASSERT_FALSE(seen.moves.empty());
    EXPECT_NE(board.Progress().position % Dice::FIELD_SIZE, 11);
    EXPECT_TRUE(seen.wins.empty());
    EXPECT_EQ(seen.touches.size(), seen.moves.size()) << "the landing cell is touched too";
    EXPECT_EQ(board.Cash(), cash);
    EXPECT_TRUE(board.IconShown(11));
}

TEST(LuckDiceOfferScreen, TheRollReachingAMainRewardOpensTheRewardScreen) {
    DiceBoard board;
    // Two rolls are already made, so this one is the third and reaches the main reward's score of
    // 3. From cell 9 it also lands on 11, the paying cell.
    board.Record(1, 9, 2);
    board.Open();
    EXPECT_TRUE(board.screen->mainRewardNoCheck->ActiveSelf());
    (void)board.Roll();
    EXPECT_TRUE(board.stage.RewardShownUnder(GlobalKeys::Reward)) << "the main reward's roll count is reached";
    EXPECT_TRUE(board.screen->mainRewardCheck->ActiveSelf());
}

TEST(LuckDiceOfferScreen, ClosingDuringARollDoesNothingAndAfterItCloses) {
    DiceBoard board;
    board.Record(1, 17);
    board.Open();
    ASSERT_TRUE(board.screen->IsFullyOpened()) << static_cast<int>(board.screen->state());
    board.screen->RollClick();
    // The request is left unanswered here, which holds the roll open while Close and a second
    // click are tried.
    board.stage.Frames(2);
    ASSERT_TRUE(board.screen->rollInProgress());
    board.screen->Close();
    board.screen->RollClick();
    board.stage.Frames(5);
    EXPECT_TRUE(board.screen->IsFullyOpened()) << static_cast<int>(board.screen->state());
    EXPECT_EQ(board.stage.SentCount<modules::Offers::InteractWithOffer>(), 1u) << "one roll at a time";
    // Answers the one request, after which the walk can finish and closing takes effect again.
    board.stage.PlayLocally<modules::Offers::InteractWithOffer>();
    board.stage.Frames(300);
    EXPECT_FALSE(board.screen->rollInProgress());
    board.screen->Close();
    board.stage.Frames(30);
    EXPECT_EQ(board.screen->state(), UIScreen<>::State::None);
}

// Both halves must leave the screen usable. With no dice the click sends nothing; with a refused
// roll the request goes out, fails, and the rolling flag has to be cleared again. The first board
// sits in its own block so that it is destroyed before the second is built.
TEST(LuckDiceOfferScreen, WithoutDiceOrWithARefusedRollThePawnStays) {
    {
        DiceBoard board;
        board.Record(0, 17);
        board.Open();
        board.screen->RollClick();
        board.stage.Frames(5);
        EXPECT_EQ(board.stage.SentCount<modules::Offers::InteractWithOffer>(), 0u) << "no dice: only the tooltip";
        EXPECT_FALSE(board.screen->rollInProgress());
    }
    DiceBoard board;
    board.Record(1, 17);
    board.Open();
    const DiceBoard::Seen seen = board.Roll(false);
    EXPECT_TRUE(seen.moves.empty());
    EXPECT_EQ(board.Progress().position, 17);
    EXPECT_FALSE(board.screen->rollInProgress()) << "rolling and closing work again";
    EXPECT_TRUE(board.stage.w.flow.world.Logged("[LuckDiceOfferScreen] The roll failed: lost"));
    EXPECT_TRUE(board.screen->IsFullyOpened());
}

TEST(LuckDiceOfferScreen, AScreenGoneMidWalkStopsTheWalk) {
    DiceBoard board;
    // Two dice are held, so one is left for the click after the screen returns.
    board.Record(2, 17);
    board.Open();
    board.screen->RollClick();
    board.stage.Frames(3);
    board.stage.PlayLocally<modules::Offers::InteractWithOffer>();
    // The dice (0.2 s and 0.1 s) are done; the pawn is on its way.
    board.stage.Frames(30);
    ASSERT_TRUE(board.screen->rollInProgress());
    // The screen's scene object goes away under the walk (hidden with its scene).
    board.screen->Owner().SetActive(false);
    board.stage.Frames(120);
    EXPECT_FALSE(board.screen->rollInProgress()) << "the walk's routine ended with the screen";
    EXPECT_TRUE(board.IconShown(11)) << "the pawn never landed: the landing cell still shows its reward";
    EXPECT_FALSE(board.stage.reward->IsFullyOpened());
    // Shown again, the board rolls as before.
    board.screen->Owner().SetActive(true);
    // This click gets through only if the interrupted walk cleared the rolling flag; the second
    // request counted below confirms it.
    board.screen->RollClick();
    board.stage.Frames(2);
    EXPECT_TRUE(board.screen->rollInProgress());
    EXPECT_EQ(board.stage.SentCount<modules::Offers::InteractWithOffer>(), 2u);
}

}  // namespace
}  // namespace tamrows::client::testing
