#include "client/features/tutorials/configs/node_feature_scenarios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/minigames/tests/support/puzzle_world.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/tutorials/scenarios/tests/support/building_scenario_world.h"
#include "client/features/tutorials/steps/tutorial_step_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/ui_screen.h"
#include "engine/host/input_script.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

using W = BuildingScenarioWorld;
using Cells = PuzzleWorld::Cells;
using configs::testing::MakeNode;
using engine::math::Vector2;
using engine::math::Vector2Int;

// Four single-cell pieces in a row on the board; the tutorial teaches with the last (index 3).
const std::vector<Cells> kFour = {{{-1, 0}}, {{0, 0}}, {{1, 0}}, {{2, 0}}};
constexpr Vector2Int kTaughtCell{2, 0};
// A screen point away from the board and the pieces.
constexpr Vector2 kAside{100, 1000};

// A screen of another kind than the puzzle's.
class OtherScreen final : public UIScreen<> {};

// A running expedition of the lagoon with a started puzzle node (object 3 at the screen centre)
// and a tutorial node naming the puzzle tutorial of that node; the tutorials the node starts are
// kept (`runs`). The puzzle screen is loaded, not opened.
struct PuzzleTutorial {
    explicit PuzzleTutorial(const std::vector<Cells>& pieces = kFour) {
        // No queued popup opens over the HUD: only the screen hook may start the tutorial.
        QuestHud::acceptsAutoScreens = false;
        puzzleNode = MakeNode<configs::ENodeMinigame>(41, "puzzle");
        scenario = W::Scenario<PuzzleMinigameTutorial>("Puzzle");
        scenario->node = puzzleNode;
        auto node = MakeNode<configs::ENodeTutorial>(40, "tutorial node");
        node->tutorial = scenario;
        InstallTutorialStepServices();
        ExpeditionServices& services = ExpeditionServices::Current();
        start = services.startTutorial;
        services.startTutorial = [this](DelayedTask tutorial, std::shared_ptr<configs::TutorialScenarioRef> asset) {
            runs.push_back(start(std::move(tutorial), std::move(asset)));
            return runs.back();
        };
        w.Begin({w.Expedition(7330, {node, puzzleNode}, configs::ExpeditionAccessibility::AutoStart, false)});
        // The puzzle's fee is paid: its node starts.
        if (const auto logic = std::dynamic_pointer_cast<ExpeditionClientLogic>(w.system->GetNodeProcessor(puzzleNode.get()))) {
            (void)logic->Start();
        }
        w.PlayAll();
        puzzle.emplace(w, puzzleNode, pieces);
    }
    ~PuzzleTutorial() {
        // The node's tutorials are skipped as the world skips its own.
        for (int i = 0; i < 600 && std::any_of(runs.begin(), runs.end(), [](const auto& run) { return !run.IsCompleted(); }); ++i) {
            if (TutorialSystem* live = TutorialSystem::Instance()) live->Skip();
            w.Frames(1);
        }
        ExpeditionServices::Current().startTutorial = start;
        QuestHud::acceptsAutoScreens = true;
    }

    // Opens the puzzle; its screen.
    PuzzleMinigameScreen* Open() { return puzzle->Open(); }
    // The finger's drag: pressed at `from`, moved 20 units right (the pick-up, where the piece
    // starts to follow), then on to `to` plus those 20 units over `frames` frames, held there a
    // frame and lifted: the point grabbed ends over `to`.
    void DragAlong(Vector2 from, Vector2 to, int frames = 10) {
        const Vector2 pickUp{20, 0};
        engine::host::testing::InputScript script(w.entities.world.host());
        script.Press(from).Then().Move(from + pickUp).Then();
        for (int i = 1; i <= frames; ++i) {
            script.Move(from + pickUp + (to - from) * (static_cast<float>(i) / static_cast<float>(frames))).Then();
        }
        script.Then().Release(to + pickUp).Then();
        script.Run();
        w.Frames(3);
    }
    // A tap away from the puzzle (the introduction's any-tap).
    void TapAside() {
        engine::host::testing::InputScript script(w.entities.world.host());
        script.Press(kAside).Then().Release(kAside);
        script.Run();
        w.Frames(3);
    }
    // Opens the puzzle and passes the introduction: the step that asks for the drag is current.
    void ToThePlacing() {
        ASSERT_NE(Open(), nullptr);
        ASSERT_EQ(runs.size(), 1u) << "the puzzle on top started the tutorial";
        TapAside();
    }
    PuzzleView& Taught() const { return puzzle->Piece(3); }
    Vector2 Board(Vector2Int cell) const { return PuzzleWorld::At(*puzzle->Field().fieldView.Get(), cell); }
    // The amounts of the "TutorialAbort" events sent.
    std::vector<float> AbortAmounts() const {
        std::vector<float> amounts;
        for (const Status::SendEvent* sent : w.Sent<Status::SendEvent>()) {
            if (sent->action == "TutorialAbort") amounts.push_back(sent->amount);
        }
        return amounts;
    }

    W w;
    std::shared_ptr<configs::ENodeMinigame> puzzleNode;
    std::shared_ptr<PuzzleMinigameTutorial> scenario;
    std::optional<PuzzleWorld> puzzle;
    std::vector<korv::Task<TutorialResult>> runs;
    decltype(ExpeditionServices::startTutorial) start;
};

// "Opening another screen on top of the map does not start the tutorial; only a puzzle screen on
// top does."
TEST(PuzzleMinigameTutorialTest, AnotherScreenOnTopOfTheMapDoesNotStartTheTutorialOnlyThePuzzleScreenDoes) {
    PuzzleTutorial t;
    ASSERT_TRUE(t.scenario->Check()) << "the puzzle node's client behaviour is active";
    (void)t.w.LoadScreen<OtherScreen>("Other");
    (void)UIScreen<>::ShowRaw<OtherScreen>();
    t.w.Frames(10);
    ASSERT_NE(ScreenController::Instance()->GetTopScreen<OtherScreen>(), nullptr) << "another screen is on top";
    EXPECT_TRUE(t.runs.empty());
    EXPECT_FALSE(TutorialSystem::Instance()->active());
    (void)ScreenController::Instance()->CloseAllScreens();
    t.w.Frames(10);
    EXPECT_TRUE(t.runs.empty()) << "nor does the map coming back on top";
    ASSERT_NE(t.Open(), nullptr);
    ASSERT_EQ(t.runs.size(), 1u);
    EXPECT_TRUE(TutorialSystem::Instance()->active());
    EXPECT_FALSE(t.runs.front().IsCompleted()) << "the introduction waits for a tap";
}

// "During step 6, dragging any other piece is blocked, and dropping the taught piece anywhere but
// on the field leaves the field empty; the step waits."; the taught piece dropped on the field
// completes it.
TEST(PuzzleMinigameTutorialTest, WhilePlacingOnlyTheTaughtPieceDropsAndOnlyOnTheFieldEndsTheStep) {
    struct Case {
        const char* name;
        std::size_t piece;
        Vector2Int boardCell;  // where it is let go over the board; none: beside it
        bool overBoard;
        bool placed;
    };
    const std::vector<Case> cases = {
        {"another piece dragged onto its own board cell", 0, {-1, 0}, true, false},
        {"the taught piece let go beside the board", 3, {}, false, false},
        {"the taught piece let go on its board cell", 3, kTaughtCell, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleTutorial t;
        t.ToThePlacing();
        TutorialSystemStep* placing = TutorialSystem::Instance()->currentStep();
        ASSERT_NE(placing, nullptr);
        PuzzleView& piece = t.puzzle->Piece(c.piece);
        const engine::math::Vector3 rest = piece.Owner().localPosition;
        t.DragAlong(PuzzleWorld::At(piece, piece.hexes().front()), c.overBoard ? t.Board(c.boardCell) : kAside);
        EXPECT_EQ(t.puzzle->Field().IsEmpty(), !c.placed);
        if (c.piece != 3) {
            EXPECT_EQ(piece.Owner().localPosition.x, rest.x) << "the other piece never moved";
            EXPECT_EQ(piece.Owner().localPosition.y, rest.y);
        }
        if (!c.placed) {
            t.w.Frames(30);
            EXPECT_EQ(TutorialSystem::Instance()->currentStep(), placing) << "the step waits";
        } else {
            EXPECT_EQ(t.puzzle->Field().PieceAt(kTaughtCell), &piece);
            t.w.Frames(2);
            EXPECT_NE(TutorialSystem::Instance()->currentStep(), placing) << "the lifting step follows";
        }
        EXPECT_FALSE(t.runs.front().IsCompleted());
    }
}

// "During step 7, the step completes as soon as the placed piece is lifted, before it is dropped."
TEST(PuzzleMinigameTutorialTest, TheTutorialEndsAsSoonAsThePlacedPieceIsLiftedBeforeItIsDropped) {
    PuzzleTutorial t;
    t.ToThePlacing();
    t.DragAlong(PuzzleWorld::At(t.Taught(), kTaughtCell), t.Board(kTaughtCell));
    ASSERT_FALSE(t.puzzle->Field().IsEmpty());
    ASSERT_FALSE(t.runs.front().IsCompleted());
    // Taken up and held over the board: no release yet.
    const Vector2 at = t.Board(kTaughtCell);
    engine::host::testing::InputScript script(t.w.entities.world.host());
    script.Press(at).Then().Move(at + Vector2{30, 0}).Then().Move(at + Vector2{60, 0}).Then(3);
    script.Run();
    t.w.Frames(2);
    EXPECT_TRUE(t.puzzle->Field().IsEmpty()) << "lifted";
    ASSERT_TRUE(t.runs.front().IsCompleted()) << "before the drop";
    EXPECT_EQ(t.runs.front().GetResult(), TutorialResult::Finished);
    engine::host::testing::InputScript release(t.w.entities.world.host());
    release.Release(at + Vector2{60, 0});
    release.Run();
    t.w.Frames(3);
    EXPECT_FALSE(TutorialSystem::Instance()->active()) << "the puzzle goes on without the tutorial";
}

// A puzzle of fewer than four pieces has no piece to teach with: the tutorial fails by error,
// naming it, once the game is started (never a read past the list).
TEST(PuzzleMinigameTutorialTest, APuzzleOfFewerThanFourPiecesFailsTheTutorialByANamedError) {
    PuzzleTutorial t(PuzzleWorld::kTwins);
    ASSERT_NE(t.Open(), nullptr);
    ASSERT_EQ(t.runs.size(), 1u);
    t.w.Frames(3);
    ASSERT_TRUE(t.runs.front().IsCompleted());
    EXPECT_EQ(t.runs.front().GetResult(), TutorialResult::Failed);
    EXPECT_EQ(t.AbortAmounts(), std::vector<float>{2}) << "failed by error";
    EXPECT_TRUE(t.w.entities.world.Logged("The puzzle has fewer than 4 pieces"));
}

// The puzzle left with the back key while a drag step waits: the step's pieces go with the screen
// and the tutorial is aborted as for any target that goes under its step, not left waiting over
// the map (nor reading the pieces that went).
TEST(PuzzleMinigameTutorialTest, LeavingThePuzzleWhileADragStepWaitsAbortsTheTutorial) {
    for (const bool placed : {false, true}) {
        SCOPED_TRACE(placed ? "the lifting step" : "the placing step");
        PuzzleTutorial t;
        t.ToThePlacing();
        if (placed) t.DragAlong(PuzzleWorld::At(t.Taught(), kTaughtCell), t.Board(kTaughtCell));
        ASSERT_EQ(t.puzzle->Field().IsEmpty(), !placed);
        t.puzzle->Screen()->OnBackButtonPress();
        t.w.Frames(30);
        ASSERT_EQ(t.puzzle->Screen(), nullptr) << "the puzzle closed";
        ASSERT_TRUE(t.runs.front().IsCompleted());
        EXPECT_EQ(t.runs.front().GetResult(), TutorialResult::Failed);
        EXPECT_EQ(t.AbortAmounts(), std::vector<float>{1}) << "aborted";
        EXPECT_TRUE(t.w.entities.world.Logged("Tutorial aborted: Tutorial target deactivated"));
        EXPECT_FALSE(TutorialSystem::Instance()->active());
    }
}

}  // namespace
}  // namespace tamrows::client::testing
