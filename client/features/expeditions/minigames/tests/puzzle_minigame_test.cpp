/*
 * Exercises the hexagon puzzle from its authored cell lists up to the won screen. Each test of the
 * running game builds its own PuzzleWorld and opens the screen, then moves pieces through drag
 * events and reads back the field, the piece views and the count of completion requests. The
 * expected numbers rest on one cell geometry: a cell reaches 65 units to each side of its centre
 * and is 112.58 high, and cell (q, r) is centred on x = 97.5·q, y = 112.58·(r + q/2).
 */
#include "client/features/expeditions/minigames/puzzle_minigame_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/features/expeditions/minigames/hex_utils.h"
#include "client/features/expeditions/minigames/tests/support/puzzle_world.h"
#include "client/gui/core/screen_controller.h"
#include "client/scene/scene_utils.h"

namespace tamrows::client::testing {
namespace {

using engine::math::Vector2;
using engine::math::Vector2Int;
using engine::math::Vector3;
using Cells = PuzzleWorld::Cells;

// Two pieces of one shape, each a cell with its upper neighbour: (0, 0) with (0, 1), and (1, −1)
// with (1, 0). Because the shapes match, either piece fits in the other's place, which the
// misplaced win below depends on.
const std::vector<Cells>& kTwins = PuzzleWorld::kTwins;

TEST(PuzzleMinigame, TheBoardIsTheUnionOfThePiecesAndTheAuthoringToggleAddsOrRemovesACell) {
    PuzzleMinigame puzzle;
    // The third piece has no cells and must add nothing to the union.
    puzzle.puzzles = {{{{0, 0}, {0, 1}}}, {{{2, 0}}}, {}};
    EXPECT_EQ(puzzle.field(), (Cells{{0, 0}, {0, 1}, {2, 0}}));
    PuzzleMinigame::PuzzleData& piece = puzzle.puzzles.front();
    // (0, 0) is already in the piece, so the call removes it; (5, 5) below is not, so the same
    // call appends it, even though it touches no other cell.
    piece.AddOrRemoveHex({0, 0});
    EXPECT_EQ(piece.hexes, (Cells{{0, 1}}));
    piece.AddOrRemoveHex({5, 5});
    EXPECT_EQ(piece.hexes, (Cells{{0, 1}, {5, 5}}));
    EXPECT_EQ(piece.ToString(), "Puzzle ");
}

TEST(PuzzleView, FacesAndOpenSidesAreMeshedAndTheRectangleWrapsTheCellsAndTheOrigin) {
    PuzzleWorld p;
    PuzzleMinigameScreen* screen = p.Open();
    ASSERT_NE(screen, nullptr);
    // The template view also serves as the landing preview during a drag; here its mesh can be
    // rebuilt without involving a board or a piece.
    PuzzleView& preview = *screen->template_.Get();
    struct Case {
        const char* name;
        Cells cells;
        bool chamfer;
        std::size_t vertices;
        std::size_t triangles;
    };
    // A face is a hexagon of 6 vertices cut into 4 triangles, and a bevel adds a quad of 4
    // vertices and 2 triangles for each open side. Two neighbours have 12 − 2 = 10 open sides,
    // hence 12 + 40 = 52 vertices and 8 + 20 = 28 triangles.
    const std::vector<Case> cases = {{"one face", {{0, 0}}, false, 6, 4},
                                     // Six open sides: one quad each.
                                     {"one bevelled cell", {{0, 0}}, true, 6 + 6 * 4, 4 + 6 * 2},
                                     // The shared side is left out on both cells.
                                     {"two bevelled neighbours", {{0, 0}, {0, 1}}, true, 12 + 10 * 4, 8 + 10 * 2}};
    // The same view is rebuilt for each case, so the exact counts also show that a rebuild
    // replaces the previous mesh instead of adding to it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preview.showChamfer = c.chamfer;
        preview.Init(c.cells);
        preview.RebuildMesh();
        EXPECT_EQ(preview.Mesh().vertices.size(), c.vertices);
        // The triangle list is flat, with three indices for each triangle.
        EXPECT_EQ(preview.Mesh().triangles.size(), 3 * c.triangles);
    }
    // A lone cell at (2, 0) lies right of the origin; the x extent still starts at 0.
    PuzzleView& board = *p.Field().fieldView.Get();
    board.Init({{2, 0}});
    p.w.Frames(3);
    // The cell (2, 0) spans x from 130 to 260, so −65 cannot come from it: it is the left corner
    // of the earlier cell (0, 0). A new Init on a used view therefore keeps the wider extent.
    EXPECT_FLOAT_EQ(board.minX(), -65) << "the board's first cells widened it before";
    const engine::math::Rect rect = board.Rect()->rect();
    EXPECT_NEAR(rect.min().x, board.minX(), 1e-3);
    EXPECT_NEAR(rect.max().x, board.maxX(), 1e-3);
    EXPECT_NEAR(rect.max().y, board.maxY(), 1e-3);
    // The picture lies centred on the origin: a face vertex at x = −97.5 of a 400 wide picture.
    preview.texture = p.picture.get();
    preview.showChamfer = false;
    preview.Init({{-1, 0}});
    preview.RebuildMesh();
    // The first vertex is the upper left corner of the cell centred on (−97.5, −56.29), that is
    // (−130, 0). Shifted by half the 400 × 300 picture, it gives u = 70 / 400 = 0.175 and v = 150
    // / 300 = 0.5.
    EXPECT_NEAR(preview.Mesh().vertices.front().uv0.x, (-97.5f - 32.5f + 200) / 400, 1e-5);
    EXPECT_NEAR(preview.Mesh().vertices.front().uv0.y, (-56.291649f + 56.291649f + 150) / 300, 1e-5);
}

TEST(PuzzleView, OnlyTouchesOverItsOwnCellsHitIt) {
    PuzzleWorld p;
    ASSERT_NE(p.Open(), nullptr);
    PuzzleView& piece = p.Piece(0);
    const Vector2 cell = PuzzleWorld::At(piece, {0, 1});
    const engine::view::Camera* camera = SceneUtils::CameraOf(piece.Owner());
    EXPECT_TRUE(piece.HitTest(cell, camera));
    // Inside the rectangle, right of the upper cell: the neighbour (1, 0) is not the piece's.
    const Vector2 corner = SceneUtils::GetScreenPos(piece.Owner(), {60, 100, 0});
    EXPECT_TRUE(piece.Rect()->rect().Contains({60, 100}));
    // At y = 100 the slanted side of the upper cell, centred on (0, 112.58), lies at about x =
    // 57.7. The point at x = 60 is just past it, so a test against the rectangle alone would
    // wrongly take the touch.
    EXPECT_FALSE(piece.HitTest(corner, camera));
}

TEST(PuzzleMinigameScreen, PiecesStartInTwoColumnsBesideTheBoardAndShowOnceTheGameStarts) {
    const std::vector<Cells> pieces = {{{-1, 0}}, {{0, 0}}, {{1, 0}, {1, 1}}, {{2, -1}}, {{0, 1}}};
    // The second argument is the scale of the resting pieces; the edge and height sums below
    // multiply by the same 0.5.
    PuzzleWorld p(pieces, 0.5f);
    PuzzleMinigameScreen* screen = p.Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->puzzles().size(), 5u);
    EXPECT_FALSE(screen->puzzlePref->Owner().ActiveSelf()) << "the template is put away";
    // The five pieces share no cell, so the board has 1 + 1 + 2 + 1 + 1 = 6.
    EXPECT_EQ(p.Field().cells().size(), 6u);
    const engine::math::Rect container = screen->puzzlesContainer->rect();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        PuzzleView& piece = p.Piece(i);
        EXPECT_EQ(piece.hexes(), pieces[i]);
        auto* group = piece.Owner().Get<engine::ui::UiGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->alpha, 1) << "shown";
        const engine::math::Rect own = piece.Rect()->rect();
        // The rectangle is in the piece's own unscaled units while the position is in its
        // parent's, so the edge has to be scaled before the two are added.
        const float left = piece.Owner().localPosition.x + own.min().x * 0.5f;
        const float right = piece.Owner().localPosition.x + own.max().x * 0.5f;
        // Two pieces (⌊5 / 2⌋) on the left, three on the right.
        if (i < 2) {
            EXPECT_NEAR(left, container.min().x + 40, 1e-2);
        } else {
            EXPECT_NEAR(right, container.max().x - 40, 1e-2);
        }
        EXPECT_EQ(piece.defaultPosition().x, piece.Owner().localPosition.x) << "laid out as the resting place";
    }
    // The left column: two single cells (112.58 high at 0.5: 56.29) with a gap of 100, centred.
    const float h = 56.291649f;
    // The column takes 2 · 56.29 + 100 = 212.58 of a height of 1000; half of the remaining 787.42
    // puts the first piece's top edge about 393.71 below the container's.
    const float top = container.max().y - std::abs(1000 - 2 * h - 100) / 2;
    const PuzzleView& first = p.Piece(0);
    EXPECT_NEAR(first.Owner().localPosition.y + first.Rect()->rect().max().y * 0.5f, top, 1e-2);
    const PuzzleView& second = p.Piece(1);
    // The next piece starts one scaled cell height and one gap lower, about 156.29 under the first
    // one's top.
    EXPECT_NEAR(second.Owner().localPosition.y + second.Rect()->rect().max().y * 0.5f, top - h - 100, 1e-2);
}

TEST(PuzzleMinigameScreen, APieceDroppedWithACellOffTheBoardOrOverACoveredCellReturnsToItsRestingPlaceAndScale) {
    struct Case {
        const char* name;
        bool coverFirst;
        Vector2Int target;
    };
    // Held by (0, 0) and carried to (1, 0), the piece would put its other cell on (1, 1), which is
    // not on the board. Carried to (1, −1), it fits the board but lands on both cells of the other
    // piece.
    const std::vector<Case> cases = {{"one cell beyond the board's top", false, {1, 0}},
                                     {"over the other piece, placed first", true, {1, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleWorld p(kTwins, 0.5f);
        ASSERT_NE(p.Open(), nullptr);
        if (c.coverFirst) {
            PuzzleView& other = p.Piece(1);
            // Placed directly on the field, so the only drag in the case is the one that must be
            // refused.
            ASSERT_TRUE(p.Field().PlaceHexGroup({1, -1}, {1, -1}, other));
            ASSERT_EQ(p.Field().PieceAt({1, 0}), &other);
        }
        PuzzleView& piece = p.Piece(0);
        const Vector3 rest = piece.defaultPosition();
        p.Drag(piece, {0, 0}, c.target);
        EXPECT_EQ(piece.Owner().localPosition.x, rest.x);
        EXPECT_EQ(piece.Owner().localPosition.y, rest.y);
        EXPECT_EQ(piece.Owner().localScale.x, 0.5f);
        // A refused drop must cover nothing, not even the cell that would have fitted.
        EXPECT_EQ(p.Field().PieceAt({0, 0}), nullptr);
        EXPECT_EQ(p.Field().PieceAt({0, 1}), nullptr);
        EXPECT_TRUE(piece.hitTarget) << "pieces take touches again";
        EXPECT_TRUE(p.Screen()->template_->hexes().empty()) << "the preview is cleared";
        EXPECT_EQ(p.w.CompleteRequests(), 0u);
    }
}

TEST(PuzzleMinigameScreen, APieceLetGoOverTheBoardSnapsAndThePreviewShowsWhereItWouldLand) {
    PuzzleWorld p;
    ASSERT_NE(p.Open(), nullptr);
    PuzzleView& piece = p.Piece(0);
    // The drag is sent event by event, because the preview and the blocked touches exist only
    // between its start and the release.
    engine::ui::PointerData pointer;
    pointer.position = PuzzleWorld::At(piece, {0, 1});
    pointer.dragObject = &piece.Owner();
    piece.OnBeginDrag(pointer);
    // Held by its upper cell over the board cell (1, 0): the lower cell would land on (1, −1).
    pointer.position = PuzzleWorld::At(*p.Field().fieldView.Get(), {1, 0});
    piece.OnDrag(pointer);
    // The held cell (0, 1) goes to (1, 0), a shift of (1, −1). Applied to the whole piece it turns
    // (0, 0) into (1, −1) and (0, 1) into (1, 0).
    EXPECT_EQ(p.Screen()->template_->hexes(), (Cells{{1, -1}, {1, 0}}));
    EXPECT_EQ(p.Screen()->lastPlacePosition(), (Vector2Int{1, 0}));
    EXPECT_FALSE(p.Piece(1).hitTarget) << "no piece takes touches while one is dragged";
    p.Release(piece, pointer);
    EXPECT_EQ(p.Field().PieceAt({1, -1}), &piece);
    EXPECT_EQ(p.Field().PieceAt({1, 0}), &piece);
    // The piece's own cell (0, 0) lands on (1, −1), so its origin snaps to that cell's centre,
    // (97.5, −56.29).
    const Vector3 snapped = HexUtils::HexToLocal({1, -1});
    EXPECT_NEAR(piece.Owner().localPosition.x, snapped.x, 1e-3);
    EXPECT_NEAR(piece.Owner().localPosition.y, snapped.y, 1e-3);
    EXPECT_NE(piece.defaultPosition().x, snapped.x) << "the resting place stays the column's";
}

TEST(PuzzleMinigameScreen, PickingUpAPlacedPieceFreesItsCellsAndPlacingItBackCoversThem) {
    PuzzleWorld p;
    ASSERT_NE(p.Open(), nullptr);
    PuzzleView& piece = p.Piece(1);
    p.Drag(piece, {1, -1}, {1, -1});
    ASSERT_EQ(p.Field().PieceAt({1, -1}), &piece);
    EXPECT_FALSE(p.Field().IsEmpty());
    engine::ui::PointerData pointer;
    pointer.position = PuzzleWorld::At(piece, {1, -1});
    pointer.dragObject = &piece.Owner();
    piece.OnBeginDrag(pointer);
    // The cells are freed at the pick-up, before any movement. If they still counted as covered,
    // the piece would block its own return, since a drop on a covered cell is refused.
    EXPECT_TRUE(p.Field().IsEmpty()) << "picked up";
    EXPECT_EQ(p.Field().PieceAt({1, 0}), nullptr);
    pointer.position = PuzzleWorld::At(*p.Field().fieldView.Get(), {1, -1});
    piece.OnDrag(pointer);
    p.Release(piece, pointer);
    EXPECT_EQ(p.Field().PieceAt({1, -1}), &piece);
    EXPECT_EQ(p.Field().PieceAt({1, 0}), &piece);
}

TEST(PuzzleMinigameScreen, CoveringTheWholeBoardWithMisplacedPiecesStillWinsAndCompletesTheNodeAtOnce) {
    PuzzleWorld p;
    PuzzleMinigameScreen* screen = p.Open();
    ASSERT_NE(screen, nullptr);
    PuzzleView& left = p.Piece(0);
    PuzzleView& right = p.Piece(1);
    // Each twin takes the other's place.
    p.Drag(left, {0, 0}, {1, -1});
    EXPECT_EQ(p.w.CompleteRequests(), 0u);
    p.Drag(right, {1, -1}, {0, 0});
    // Winning depends on every board cell being covered, not on which piece covers it.
    EXPECT_EQ(p.w.CompleteRequests(), 1u) << "the win completes the node at once";
    EXPECT_TRUE(screen->puzzles().empty()) << "the pieces give way to the picture";
    ASSERT_TRUE(screen->puzzleImage->Owner().ActiveSelf());
    EXPECT_EQ(screen->puzzleImage->texture, p.picture.get());
    EXPECT_EQ(screen->puzzleImage->Rect()->rect().width, 400);
    screen->OutsideClick();
    p.w.Frames(3);
    EXPECT_EQ(p.Screen(), nullptr) << "an outside tap leaves the won puzzle";
    EXPECT_EQ(p.w.CompleteRequests(), 1u) << "the second completion is absorbed while the first is in flight";
}

TEST(PuzzleMinigameScreen, TheBackKeyLeavesThePuzzleAtAnyMomentOutsideTapsCloseItOnlyAfterTheWin) {
    struct Case {
        const char* name;
        bool won;
        bool backKey;
        bool closes;
    };
    const std::vector<Case> cases = {{"back key, unfinished", false, true, true},
                                     {"outside tap, unfinished", false, false, false},
                                     {"back key, won", true, true, true},
                                     {"outside tap, won", true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleWorld p;
        PuzzleMinigameScreen* screen = p.Open();
        ASSERT_NE(screen, nullptr);
        if (c.won) {
            // With both pieces on their own cells the board is full; the other branch places one
            // of the two, so the game has begun but is not won.
            p.Drag(p.Piece(0), {0, 0}, {0, 0});
            p.Drag(p.Piece(1), {1, -1}, {1, -1});
            ASSERT_EQ(p.w.CompleteRequests(), 1u);
        } else {
            p.Drag(p.Piece(0), {0, 0}, {0, 0});
        }
        if (c.backKey) {
            screen->OnBackButtonPress();
        } else {
            screen->OutsideClick();
        }
        p.w.Frames(3);
        EXPECT_EQ(p.Screen() == nullptr, c.closes);
        EXPECT_EQ(p.w.CompleteRequests(), c.won ? 1u : 0u) << "leaving early sends nothing";
        // The game that stays open must still hold both pieces, and is then left with the back
        // key.
        if (!c.closes) {
            EXPECT_EQ(screen->puzzles().size(), 2u) << "the game goes on";
            screen->OnBackButtonPress();
            p.w.Frames(3);
        }
    }
}

TEST(PuzzleMinigameScreen, APuzzleWithoutPiecesShowsAnEmptyBoardWinsNothingAndThrowsNothing) {
    PuzzleWorld p(std::vector<Cells>{});
    PuzzleMinigameScreen* screen = p.Open();
    ASSERT_NE(screen, nullptr);
    // With no cells at all, "every cell is covered" holds trivially, so an empty board must be
    // kept from counting as a win.
    EXPECT_TRUE(screen->puzzles().empty());
    EXPECT_TRUE(p.Field().cells().empty());
    EXPECT_TRUE(screen->IsStarted());
    p.w.Frames(5);
    // An outside tap closes the screen only after a win, which makes it a probe for one here; the
    // back key below still has to work.
    screen->OutsideClick();
    p.w.Frames(2);
    EXPECT_NE(p.Screen(), nullptr) << "nothing was won";
    EXPECT_EQ(p.w.CompleteRequests(), 0u);
    screen->OnBackButtonPress();
    p.w.Frames(2);
    EXPECT_EQ(p.Screen(), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
