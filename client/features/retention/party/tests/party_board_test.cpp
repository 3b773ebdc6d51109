/*
 * Drives a PartyScreen through the PartyWorld support class and checks dragging, releasing,
 * scoring, the colour bag, shuffling and the start of a game. A typical test calls Start, sets the
 * colours with Paint, drags through cells and calls Settle to let the movement finish, then reads
 * the screen's members directly. Painted rows run from the top of the board down, while cells
 * count y from the bottom, so the last string is y = 0. Checks placed before Settle look at the
 * board while its dots are still moving.
 */
#include "client/features/retention/party/party_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "client/features/retention/party/tests/support/party_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client::testing {
namespace {

using engine::math::Vector2;
using engine::math::Vector2Int;
using Cells = std::vector<Vector2Int>;
using configs::PartyCompleteResult;

// A board with no neighbouring pair of one colour: colour (x + 2y) mod 5.
std::vector<std::string> NoPairBoard() {
    // Side neighbours differ by 1 and vertical ones by 2 modulo 5, never by 0, so no two adjacent
    // cells match. The bottom row is 012340 and the one above it 234012.
    std::vector<std::string> rows;
    for (int y = 5; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < 6; ++x) row += static_cast<char>('0' + (x + 2 * y) % 5);
        rows.push_back(row);
    }
    return rows;
}

// Counts cells by their character. An empty cell, written as '.', gets a key of its own and so
// shows up in a check of the map's size.
std::map<char, int> Count(const std::vector<std::string>& rows) {
    std::map<char, int> counts;
    for (const std::string& row : rows) {
        for (char c : row) ++counts[c];
    }
    return counts;
}

TEST(PartyDrag, StepsHalfACellAwayVerticallyOnTheDiagonalAndOnlyOntoItsColour) {
    // Column 1 is all 0, and so is (0, 2) left of (1, 2); (2, 2) right of it is 1.
    const std::vector<std::string> board = {"103434", "104343", "103434", "001343", "103434", "104343"};
    // Each case presses on start, feeds the pointer positions in order and compares the chain
    // without a release.
    struct Case {
        const char* name;
        Vector2Int start;
        // Cells and offsets from their centres, in the container's units.
        std::vector<std::pair<Vector2Int, Vector2>> pointer;
        Cells chain;
        bool looped;
    };
    // This cell has its own colour on the left, above and below, and another one on the right, so
    // each direction has one known answer.
    const Vector2Int c{1, 2};
    // The threshold is inclusive: an offset of 60 steps and 59 does not. At (60, 60) the vertical
    // step to (1, 3) wins; a step to the right would have met another colour and left the chain at
    // one cell.
    const std::vector<Case> cases = {
        {"exactly diagonal counts as vertical", c, {{c, {60, 60}}}, {{1, 2}, {1, 3}}, false},
        {"59 units does not step", c, {{c, {-59, 0}}}, {{1, 2}}, false},
        {"60 units steps", c, {{c, {-60, 0}}}, {{1, 2}, {0, 2}}, false},
        {"downward", c, {{c, {0, -60}}}, {{1, 2}, {1, 1}}, false},
        {"another colour does nothing", c, {{c, {60, 0}}}, {{1, 2}}, false},
        {"off the board does nothing", {0, 0}, {{{0, 0}, {-70, 0}}}, {{0, 0}}, false},
        {"back onto the previous cell shortens", c, {{{1, 3}, {}}, {{1, 4}, {}}, {{1, 3}, {}}}, {{1, 2}, {1, 3}}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PartyWorld w;
        w.Start();
        w.Paint(board);
        const PartyMinigameDot* dot = w.screen->GetDot(test.start.x, test.start.y);
        w.screen->BeginDragging(test.start.x, test.start.y, dot->id());
        for (const auto& [cell, offset] : test.pointer) w.screen->DragInProgress(w.At(cell, offset));
        EXPECT_EQ(w.screen->currentConnection, test.chain);
        EXPECT_EQ(w.screen->looped, test.looped);
    }
}

TEST(PartyDrag, ALoopClosesOnAnyChainCellCannotGrowAndReopensWhenDraggedBack) {
    PartyWorld w;
    w.Start();
    // A 2 × 2 square of 0 at the bottom left, a 0 to its right.
    w.Paint({"123412", "341234", "123412", "341234", "000341", "001234"});
    w.Drag({0, 0}, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}, false);
    EXPECT_TRUE(w.screen->looped);
    EXPECT_EQ(w.screen->currentConnection.size(), 5u) << "the closing cell appears twice";
    w.screen->DragInProgress(w.At({0, 1}));
    EXPECT_FALSE(w.screen->looped) << "back onto the previous cell reopens the loop";
    EXPECT_EQ(w.screen->currentConnection.size(), 4u);
    w.screen->DragInProgress(w.At({0, 0}));
    ASSERT_TRUE(w.screen->looped);
    // (1, 0) borders the closing cell and has its colour; the size of 5 shows that the step is
    // refused all the same.
    w.screen->DragInProgress(w.At({1, 0}));
    EXPECT_EQ(w.screen->currentConnection.size(), 5u) << "a closed chain cannot grow";
}

TEST(PartyRelease, ALoopRemovesEveryDotOfItsColourAndAPlainChainItsCells) {
    struct Case {
        const char* name;
        Cells through;
        std::int32_t score;
    };
    // 0 has 11 dots: the square at the bottom left and 7 scattered.
    const std::vector<std::string> board = {"012340", "123401", "230412", "301203", "001234", "000123"};
    ASSERT_EQ(Count(board)['0'], 11);
    // The loop takes all 11 dots of colour 0, 11 × 10 = 110 points, though it runs over just 4
    // cells. The open chain over the same 4 gives 4 × 10 = 40, and a press without a drag scores
    // nothing and costs no turn.
    const std::vector<Case> cases = {{"loop of four", {{1, 0}, {1, 1}, {0, 1}, {0, 0}}, 110},
                                     {"plain chain of four", {{1, 0}, {1, 1}, {0, 1}}, 40},
                                     {"one cell spends nothing", {}, 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PartyWorld w;
        w.Start();
        w.Paint(board);
        w.Drag({0, 0}, test.through);
        w.Settle();
        EXPECT_EQ(w.screen->score, test.score);
        EXPECT_EQ(w.screen->TurnsLeft, test.score == 0 ? 15 : 14);
        EXPECT_TRUE(w.screen->buffer.empty()) << "every removed dot is back on the board";
        EXPECT_TRUE(w.screen->currentConnection.empty());
        EXPECT_FALSE(w.screen->looped);
        for (std::int32_t x = 0; x < 6; ++x) {
            for (std::int32_t y = 0; y < 6; ++y) {
                const PartyMinigameDot* dot = w.screen->GetDot(x, y);
                ASSERT_NE(dot, nullptr);
                // The dot's own coordinates, its slot in the board and its position have to agree
                // after the fall; the last easing step covers the whole distance that is left.
                EXPECT_EQ(dot->x, x);
                EXPECT_EQ(dot->y, y);
                EXPECT_EQ(dot->position(), PartyScreen::CellCentre({x, y}));
            }
        }
        EXPECT_EQ(w.screen->GetPossibleMove().size(), 2u);
    }
}

TEST(PartyRelease, TheMoveIsSpentAndTheBoardRefilledOnlyOnceEveryRemovalHasEnded) {
    PartyWorld w;
    w.Start();
    w.Paint({"234234", "123412", "341234", "123412", "041234", "012341"});
    // As a removal animation does: the dot cannot move until it ends.
    PartyMinigameDot* removed = w.screen->GetDot(0, 1);
    removed->canMove = false;
    w.Drag({0, 0}, {{0, 1}});
    ASSERT_EQ(w.screen->buffer.size(), 2u);
    // Ten frames pass with one removal still open: the score is in, but the turn and the refill
    // wait for it.
    w.world.Frames(10);
    EXPECT_EQ(w.screen->score, 20) << "the chain scores at the release";
    EXPECT_EQ(w.screen->TurnsLeft, 15);
    EXPECT_EQ(w.screen->GetDot(0, 0), nullptr) << "no refill yet";
    EXPECT_FALSE(w.screen->CanMoveDot());
    removed->canMove = true;
    w.Settle();
    EXPECT_EQ(w.screen->TurnsLeft, 14);
    EXPECT_NE(w.screen->GetDot(0, 0), nullptr);
    EXPECT_TRUE(w.screen->CanMoveDot());
}

TEST(PartyRelease, TheDotsAboveFallIntoTheRemovedCellsInTheirOrder) {
    PartyWorld w;
    w.Start();
    w.Paint({"234234", "123412", "341234", "123412", "041234", "012341"});
    // Remove (0, 0) and (0, 1): column 0 keeps 1 3 1 2 from the bottom up, then two new dots.
    w.Drag({0, 0}, {{0, 1}});
    w.Settle();
    // Index 5 is the bottom row. The two removed 0s leave 1 3 1 2, which sink by two cells; the
    // two dots drawn on top are random and so not checked.
    const std::vector<std::string> after = w.Colours();
    EXPECT_EQ(after[5][0], '1');
    EXPECT_EQ(after[4][0], '3');
    EXPECT_EQ(after[3][0], '1');
    EXPECT_EQ(after[2][0], '2');
    EXPECT_EQ(after[5].substr(1), "12341") << "other columns stay";
}

// The release changes the board at once and its dots' views within the frame; a dot destroyed
// between the refill and the frame leaves its cell empty instead of standing in the board.
TEST(PartyRelease, TheDotsShowTheReleaseWithinItsFrameAndADestroyedDotLeavesItsCellEmpty) {
    PartyWorld w;
    w.Start();
    w.Paint({"234234", "123412", "341234", "123412", "041234", "012341"});
    const PartyScreen& board = *w.screen;
    PartyMinigameDot* bottom = w.screen->GetDot(0, 0);
    w.Drag({0, 0}, {{0, 1}});
    EXPECT_EQ(board.GetDot(0, 0), nullptr) << "the board takes the chain off at the release";
    EXPECT_EQ(w.screen->buffer.size(), 2u);
    w.world.Frames(1);
    EXPECT_FALSE(bottom->canMove) << "the removal runs by the end of the frame";
    EXPECT_GT(bottom->Owner().localScale.x, 1.0f) << "and the frame draws it growing";
    w.Settle();

    // A refill puts a pooled dot in (0, 5), destroyed before its view is written.
    w.Paint({"234234", "123412", "341234", "123412", "041234", "012341"});
    // The steps of a release done by hand: the chain is set, its dots are taken off and the refill
    // places dots. The routine is not passed to StartMoving, so no frame runs between the refill
    // and the destruction below.
    w.screen->currentConnection = {{0, 0}, {0, 1}};
    w.screen->RemoveChainDots();
    engine::loop::RoutineTask fall = w.screen->DoGravityFilling(true);
    PartyMinigameDot* placed = board.GetDot(0, 5);
    ASSERT_NE(placed, nullptr);
    w.world.table().DestroyNow(&placed->Owner());
    EXPECT_EQ(w.screen->GetDot(0, 5), nullptr);
    // Row 0 is the top, so its first character is cell (0, 5); the row below must still be full.
    EXPECT_EQ(w.Colours()[0][0], '.');
    EXPECT_EQ(w.Colours()[1].find('.'), std::string::npos);
}

TEST(PartyScore, StarsAndResultsFollowTheScoreWithTheDefaults) {
    PartyWorld w;
    struct Case {
        std::int32_t score;
        std::int32_t stars;
        PartyCompleteResult result;
    };
    // 15 moves of 10 points: 300 for the first star; Medium from 400, Good from 800.
    const std::vector<Case> cases = {{0, 0, PartyCompleteResult::Poor},     {299, 0, PartyCompleteResult::Poor},
                                     {300, 1, PartyCompleteResult::Poor},   {399, 1, PartyCompleteResult::Poor},
                                     {400, 2, PartyCompleteResult::Medium}, {799, 2, PartyCompleteResult::Medium},
                                     {800, 3, PartyCompleteResult::Good}};
    for (const Case& test : cases) {
        w.screen->score = test.score;
        EXPECT_EQ(w.screen->GetStarsCount(), test.stars) << test.score;
        EXPECT_EQ(w.screen->GetCurrentResult(), test.result) << test.score;
    }
}

TEST(PartyScore, EachBetterResultIsReportedOnceAndAJumpReportsOnlyTheLast) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> scores;
        std::vector<PartyCompleteResult> reports;
    };
    // In the first case 450 reports Medium, 500 stays silent since Medium is known, 900 reports
    // Good and 1000 adds nothing. In the second, 850 passes both limits in one step and only Good
    // goes out.
    const std::vector<Case> cases = {
        {"Medium then Good", {100, 450, 500, 900, 1000}, {PartyCompleteResult::Medium, PartyCompleteResult::Good}},
        {"a jump from below Medium to Good", {100, 850}, {PartyCompleteResult::Good}},
        {"Poor is never reported", {0, 300}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PartyWorld w;
        w.Start();
        for (std::int32_t score : test.scores) {
            w.screen->score = score;
            w.screen->UpdateScore();
        }
        EXPECT_EQ(w.Reports(), test.reports);
    }
    PartyWorld w;
    // The game begins with Medium already held, so a score of 450 brings no improvement to report.
    w.relations.currentPartyResult = PartyCompleteResult::Medium;
    w.Start();
    w.screen->score = 450;
    w.screen->UpdateScore();
    EXPECT_TRUE(w.Reports().empty()) << "the module already holds Medium";
    PartyWorld idle;
    idle.relations.partyWithCharacter = nullptr;
    idle.relations.currentPartyResult = PartyCompleteResult::None;
    idle.Start();
    idle.screen->score = 900;
    idle.screen->UpdateScore();
    EXPECT_TRUE(idle.Reports().empty()) << "no party runs: the report could only be refused";
}

TEST(PartyBag, AnEmptyBagRefillsWithTwoOfEveryColour) {
    PartyWorld w;
    // An empty bag of five colours: the draw has to refill it with 2 × 5 = 10 dots first and then
    // takes one, which leaves 9.
    w.screen->nextColorsBuffer.assign(5, 0);
    w.screen->nextDotsCount = 0;
    const PartyMinigameDot::Data drawn = w.screen->GetNextDot();
    EXPECT_EQ(w.screen->nextDotsCount, 9);
    std::vector<std::int32_t> expected(5, 2);
    expected[static_cast<std::size_t>(drawn.id)] = 1;
    EXPECT_EQ(w.screen->nextColorsBuffer, expected);
    EXPECT_EQ(drawn.icon.get(), w.icons[static_cast<std::size_t>(drawn.id)].get());
}

// The refill's new dots take the bag's draws in order, bottom first, whether the bag is as the
// board keeps it or its counts were set from outside to something else.
TEST(PartyBag, TheRefillTakesTheBagsDrawsInOrderWhateverItsCounts) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> counts;
        std::int32_t total;
    };
    const std::vector<Case> cases = {{"counts that sum to the total", {2, 1, 2, 0, 1}, 6},
                                     {"counts short of the total", {1, 0, 2, 0, 0}, 6},
                                     {"a negative count", {3, -1, 2, 1, 1}, 6},
                                     {"an empty bag", {0, 0, 0, 0, 0}, 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Two boards on one seed: one refills its emptied left column, the other draws as often.
        PartyWorld board;
        PartyWorld bag;
        // Both worlds run the same Start before the counts are replaced, so their random sequences
        // stand at the same point.
        for (PartyWorld* w : {&board, &bag}) {
            w->Start();
            w->screen->nextColorsBuffer = test.counts;
            w->screen->nextDotsCount = test.total;
        }
        std::string drawn;
        for (int k = 0; k < 6; ++k) drawn += static_cast<char>('0' + bag.screen->GetNextDot().id);
        // The whole left column, set as a chain directly, which skips the drag and its colour
        // check.
        board.screen->currentConnection = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}};
        board.screen->looped = false;
        board.screen->RemoveChainDots();
        board.screen->StartMoving(board.screen->DoGravityFilling(true));
        board.Settle();
        std::string column;
        const std::vector<std::string> rows = board.Colours();
        // Colours lists the top row first; read backwards, the first characters give column 0 from
        // the bottom up, the order of the draws.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) column += row->front();
        EXPECT_EQ(column, drawn);
        EXPECT_EQ(board.screen->nextColorsBuffer, bag.screen->nextColorsBuffer);
        EXPECT_EQ(board.screen->nextDotsCount, bag.screen->nextDotsCount);
    }
}

TEST(PartyBag, TheInitialCountsCoverTheBoardAndNeverGoNegative) {
    struct Case {
        const char* name;
        std::int32_t colors;
        FloatRange rare, common;
        std::int32_t rareCount, commonCount, others;
    };
    // Shares of the 36 cells are rounded up. With 0.1 and 0.3, 3.6 becomes 4 and 10.8 becomes 11,
    // and the other three colours split 36 - 15 = 21 into 7 each. With 0.8 and 0.7, 29 go to the
    // rare colour and the common one gets the 7 cells that are left instead of 26.
    const std::vector<Case> cases = {
        // 0.2 × 36 in single precision is a little above 7.2: 8.
        {"two colours: only common and rare", 2, {0.2f, 0.2f}, {0.5f, 0.5f}, 8, 18, 0},
        {"five colours share the rest evenly", 5, {0.1f, 0.1f}, {0.3f, 0.3f}, 4, 11, 7},
        {"shares past the board: rare first, then common", 5, {0.8f, 0.8f}, {0.7f, 0.7f}, 29, 7, 0},
        {"a rare share past the board alone", 5, {1.5f, 1.5f}, {0.5f, 0.5f}, 36, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PartyWorld w(6, test.colors);
        // Ranges with equal ends leave one possible share, so the counts can be worked out
        // beforehand.
        w.party->rareColorProbability = test.rare;
        w.party->commonColorProbability = test.common;
        w.screen->FillInitialColors();
        std::vector<std::int32_t> counts = w.screen->nextColorsBuffer;
        ASSERT_EQ(counts.size(), static_cast<std::size_t>(test.colors));
        std::int32_t total = 0;
        for (std::int32_t count : counts) {
            EXPECT_GE(count, 0);
            total += count;
        }
        EXPECT_EQ(total, w.screen->nextDotsCount);
        // Sorted on both sides, because the test does not fix which colour becomes the rare one
        // and which the common one.
        std::vector<std::int32_t> sorted = counts;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::int32_t> expected(static_cast<std::size_t>(test.colors - 2), test.others);
        expected.push_back(test.rareCount);
        expected.push_back(test.commonCount);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
    }
    // These shares give 8 + 18 = 26 dots for 36 cells. Two keys in the count show that the board
    // is full all the same and that no third colour got in.
    PartyWorld two(6, 2);
    two.party->rareColorProbability = {0.2f, 0.2f};
    two.party->commonColorProbability = {0.5f, 0.5f};
    two.Start();
    EXPECT_EQ(Count(two.Colours()).size(), 2u);
}

TEST(PartyShuffle, ABoardWithoutAPairIsShuffledBeforeThePlayerCanMove) {
    const std::vector<std::string> noPair = NoPairBoard();
    PartyWorld w;
    w.Start();
    w.Paint(noPair);
    // The new arrangement and its pair are known as soon as the call returns; only the slide of
    // the dots takes frames.
    w.screen->ValidatePossibleMoves();
    EXPECT_EQ(w.screen->GetPossibleMove().size(), 2u);
    const PartyMinigameDot* first = w.screen->GetPossibleMove()[0].Get();
    const PartyMinigameDot* second = w.screen->GetPossibleMove()[1].Get();
    EXPECT_EQ(first->id(), second->id());
    EXPECT_EQ(std::abs(first->x - second->x) + std::abs(first->y - second->y), 1);
    EXPECT_FALSE(w.screen->CanMoveDot()) << "the dots slide first";
    w.Settle();
    EXPECT_TRUE(w.screen->CanMoveDot());
    EXPECT_EQ(Count(w.Colours()), Count(noPair)) << "a shuffle keeps every colour";
}

TEST(PartyShuffle, ABoardNoArrangementCanPairEndsWithOneDotRecoloured) {
    PartyWorld w(2, 4);
    w.Start();
    // Four cells in four colours: every arrangement lacks a pair, so the shuffles run out and one
    // dot is given another's colour, which leaves 3 distinct colours.
    w.Paint({"23", "01"});
    w.screen->ValidatePossibleMoves();
    ASSERT_EQ(w.screen->GetPossibleMove().size(), 2u);
    EXPECT_TRUE(w.world.Logged("[PartyScreen] No pair of one colour after 20 shuffles"));
    w.Settle();
    EXPECT_EQ(Count(w.Colours()).size(), 3u);
}

// The board keeps its own record of the colours it gave; a dot recoloured around the board (not
// through SetDotData) must still count with its own colour, both for a pair the record misses and
// for one it holds that is no longer there.
TEST(PartyShuffle, TheCheckGoesByTheDotsOwnColoursWhenOneWasRecolouredAroundTheBoard) {
    PartyWorld w;
    w.Start();
    w.Paint(NoPairBoard());
    PartyMinigameDot* corner = w.screen->GetDot(5, 0);
    // (5, 0) had colour 0 and takes 2. Above it, (5, 1) is (5 + 2) mod 5 = 2, so this makes the
    // board's one pair. SetParameters goes to the dot directly, past the board's record.
    corner->SetParameters(5, 0, w.screen->dotsData[2]);
    const std::vector<std::string> withPair = w.Colours();
    w.screen->ValidatePossibleMoves();
    ASSERT_EQ(w.screen->GetPossibleMove().size(), 2u);
    EXPECT_EQ(w.screen->GetPossibleMove()[0].Get(), corner);
    EXPECT_EQ(w.screen->GetPossibleMove()[1].Get(), w.screen->GetDot(5, 1));
    EXPECT_TRUE(w.screen->CanMoveDot()) << "a board with a pair is not shuffled";
    EXPECT_EQ(w.Colours(), withPair);

    w.Paint(NoPairBoard());
    // Gives cell (0, 0) colour 1, the colour of (1, 0), and so makes a pair the board knows of.
    // The next line turns (1, 0) into 4 directly; its neighbours are 1, 2 and 3, so no pair is
    // left.
    w.screen->SetDotData(0, 1);
    w.screen->GetDot(1, 0)->SetParameters(1, 0, w.screen->dotsData[4]);
    w.screen->ValidatePossibleMoves();
    EXPECT_FALSE(w.screen->CanMoveDot()) << "the pair the board gave is gone: the board is shuffled";
    ASSERT_EQ(w.screen->GetPossibleMove().size(), 2u);
    EXPECT_EQ(w.screen->GetPossibleMove()[0]->id(), w.screen->GetPossibleMove()[1]->id());
}

TEST(PartyInput, IsIgnoredWhileDotsMoveAndWithNoMovesLeft) {
    const std::vector<std::string> board = {"123412", "341234", "123412", "341234", "041234", "012341"};
    PartyWorld w;
    w.Start();
    w.Paint(board);
    w.Drag({0, 0}, {{0, 1}});
    ASSERT_TRUE(w.screen->IsDotsMoving);
    const std::vector<std::string> moving = w.Colours();
    w.Drag({1, 0}, {{2, 0}});
    EXPECT_TRUE(w.screen->currentConnection.empty()) << "no chain starts while the dots move";
    w.Settle();
    EXPECT_EQ(w.screen->TurnsLeft, 14) << "only the first release counted";
    w.screen->DragInProgress(w.At({2, 0}));
    EXPECT_TRUE(w.screen->currentConnection.empty()) << "a drag without an accepted press";

    w.Paint(board);
    w.screen->TurnsLeft = 0;
    w.Drag({0, 0}, {{0, 1}});
    w.Settle();
    EXPECT_EQ(w.Colours(), board);
    // The 20 points come from the first release; the one made without turns adds none.
    EXPECT_EQ(w.screen->score, 20);
    EXPECT_EQ(w.screen->TurnsLeft, 0);
}

TEST(PartyStart, ANewGameTakesTheSettingsInForceAndSizesTheBoardForThem) {
    PartyWorld w;
    w.Start();
    w.screen->score = 120;
    auto smaller = configs::testing::MakeItem<configs::PartyData>(0x7303, "Smaller");
    smaller->fieldSize = 5;
    smaller->turnsLimit = 9;
    smaller->Init();
    w.Start();
    EXPECT_EQ(w.screen->partyData, smaller.get());
    EXPECT_EQ(w.screen->score, 0);
    EXPECT_EQ(w.screen->TurnsLeft, 9);
    ASSERT_EQ(w.screen->dots.size(), 25u);
    EXPECT_EQ(w.Colours().size(), 5u);
    for (const std::string& row : w.Colours()) EXPECT_EQ(row.find('.'), std::string::npos) << row;
    std::int32_t hidden = 0;
    // Dots from the first game are kept, not destroyed: 25 of the 36 are in use and the other 11
    // stand by at scale 0.
    for (const PartyMinigameDot* dot : w.screen->dotContainer->Owner().FindAllInChildren<PartyMinigameDot>(true)) {
        if (dot->Owner().localScale.x == 0) ++hidden;
    }
    EXPECT_EQ(hidden, 36 - 25) << "the dots the smaller board has no cell for are hidden";
}

TEST(PartyTutorial, OnlyTheListedChainCountsAndSetDotDataTakesAnEmptyEntryOutOfRange) {
    const std::vector<std::string> board = {"123412", "341234", "123412", "341234", "041234", "012341"};
    PartyWorld w;
    w.Start();
    w.Paint(board);
    // The list asks for three cells and the drag covers two, so the release leaves the turns at
    // 15.
    w.screen->TutorialMoves = Cells{{0, 0}, {0, 1}, {1, 0}};
    w.Drag({0, 0}, {{0, 1}});
    w.Settle();
    EXPECT_EQ(w.screen->TurnsLeft, 15) << "two cells of three";
    // Listed from (0, 1) to (0, 0) but dragged the other way: the cells have to match, not their
    // order.
    w.screen->TutorialMoves = Cells{{0, 1}, {0, 0}};
    w.Drag({0, 0}, {{0, 1}});
    w.Settle();
    EXPECT_EQ(w.screen->TurnsLeft, 14);
    // Index 7 is cell (1, 1), as 7 = 1 × 6 + 1. Colour 9 lies beyond the five of the table, so the
    // dot takes an empty entry with no icon and id 0.
    w.screen->SetDotData(7, 9);
    EXPECT_EQ(w.screen->GetDot(1, 1)->data.icon.get(), nullptr);
    EXPECT_EQ(w.screen->GetDot(1, 1)->id(), 0);
}

}  // namespace
}  // namespace tamrows::client::testing
