/*
 * Tests the object editor in a simulated home world: they open it on an object, drive it by taps,
 * drags and direct calls, then check the object's cell, the grid's occupants, the effects and the
 * EditEntity commands sent. The second argument of Show separates the two uses, true for an object
 * already placed and false for a new one being positioned. Runs of frames let opening and closing
 * settle before the checks. Table tests build a new ToolWorld for each case, so no case inherits
 * objects, blocked cells or sent commands from another.
 */
#include "client/screens/home/tools/edit_entity_tool_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/screens/home/tools/tests/support/tool_world.h"
#include "client/world_objects/decor/player_non_persistent_entity_behaviour.h"
#include "client/world_objects/home/farm_entity_behaviour.h"
#include "shared/framework/core/task.h"

namespace tamrows::client::testing {
namespace {

using engine::math::Vector2;
using engine::math::Vector2Int;
using modules::PlayerMap;

// A placed object that can be stored; the test answers the store (true: the record goes and the
// object is destroyed, as the real store does).
class StorableObject final : public PlayerEntityBehaviour, public IStorableEntity {
public:
    korv::Task<bool> Store(engine::ui::UiRect*) override {
        // Raised before the wait, so a test can see that a store has begun while it is still
        // unanswered.
        ++stores;
        // Holds the store open until the test sets the answer. An exception set there leaves the
        // coroutine at this point, so the object is not destroyed.
        const bool stored = co_await answer.GetTask();
        if (stored) Owner().Table().Destroy(&Owner());
        co_return stored;
    }
    bool canStore() const override { return true; }
    bool showCantStoreTooltip() const override { return false; }

    korv::TaskCompletionSource<bool> answer;
    int stores = 0;
};

class EditEntityToolTest : public ::testing::Test {
protected:
    // Opens the editor on the object and lets it settle.
    void Open(PlayerEntityBehaviour& object, bool regular) {
        (void)EditEntityToolScreen::Show(object, regular, false);
        w.Frames(30);
    }
    // Shares its name with the opener above, but without arguments it only asks whether the editor
    // is visible.
    bool Open() const { return editor.visible(); }
    bool ConfirmEnabled() const { return editor.confirmButton->interactable; }
    void Close() {
        editor.CancelEdit();
        w.Frames(30);
    }
    // Blocks building on a cell (impassable ground, no occupant).
    void Block(Vector2Int cell) { w.home->grid.At(cell.x, cell.y).SetFlag(Cell::Passable, false); }
    std::vector<PlayerMap::EditEntity*> Edits() const { return w.Sent<PlayerMap::EditEntity>(); }

    // Must stay declared before the editor, whose initialiser calls into it; members are
    // initialised in declaration order.
    ToolWorld w;
    EditEntityToolScreen& editor = w.LoadEditor();
};

TEST_F(EditEntityToolTest, APlacedObjectLandsOnTheFirstFreeAxisPositionElseTheNearestFreeSpot) {
    struct Case {
        const char* what;
        Vector2Int start;
        std::vector<Vector2Int> blocked;
        bool blockAll;
        Vector2Int expected;
        bool confirm;
        bool fullScan;
    };
    // The start cell and four arms of nine cells, 1 + 4 * 9 = 37 entries, match the positions the
    // axis search tries.
    std::vector<Vector2Int> cross{{5, 5}};
    for (int d = 1; d <= 9; ++d) {
        // All four directions of one distance are added before the next distance, so the last four
        // entries are the ones nine cells away.
        for (const Vector2Int p : {Vector2Int{5 + d, 5}, Vector2Int{5 - d, 5}, Vector2Int{5, 5 + d}, Vector2Int{5, 5 - d}}) cross.push_back(p);
    }
    // Leaving off the last four entries blocks 33 and keeps distance nine open, where +x comes
    // first: 5 + 9 gives {14, 5}. With all 37 blocked the nearest free cells are the four diagonal
    // neighbours, and {4, 4} wins by its lower row and then its lower x. In the last case {25, -3}
    // is clamped to {20, 0}.
    const std::vector<Case> cases = {
        {"a free start stays", {5, 5}, {}, false, {5, 5}, true, false},
        {"a blocked start: +x first", {5, 5}, {{5, 5}}, false, {6, 5}, true, false},
        {"then -x, then +y", {5, 5}, {{5, 5}, {6, 5}, {4, 5}}, false, {5, 6}, true, false},
        {"nine cells away", {5, 5}, {cross.begin(), cross.end() - 4}, false, {14, 5}, true, false},
        {"all 37 blocked: the nearest free spot, the lowest row first", {5, 5}, cross, false, {4, 4}, true, true},
        {"no free spot: the clamped start, confirm disabled", {25, -3}, {}, true, {20, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolWorld local;
        EditEntityToolScreen& tool = local.LoadEditor();
        for (const Vector2Int cell : c.blocked) local.home->grid.At(cell.x, cell.y).SetFlag(Cell::Passable, false);
        if (c.blockAll) {
            for (int x = 0; x < 20; ++x) {
                for (int y = 0; y < 20; ++y) local.home->grid.At(x, y).SetFlag(Cell::Passable, false);
            }
        }
        PlayerEntityBehaviour& preview = local.Object("Statue", 30, 1, 1, {0, 0}, false);
        preview.setGridPosition(c.start);
        (void)EditEntityToolScreen::Show(preview, false, false);
        local.Frames(30);
        EXPECT_EQ(preview.gridPosition(), c.expected);
        EXPECT_EQ(tool.confirmButton->interactable, c.confirm);
        // The log line shows which search found the cell: it must be absent when an axis position
        // was enough and present when the whole grid was scanned.
        EXPECT_EQ(local.world.Logged("Iterating all free positions took "), c.fullScan);
        if (c.fullScan) {
            EXPECT_TRUE(local.world.Logged(" μs"));
        }
        EXPECT_FALSE(tool.storeButton->Owner().ActiveSelf()) << "no store button in placement";
        tool.CancelEdit();
        local.Frames(30);
        EXPECT_EQ(tool.GetResult(), std::nullopt) << "a cancelled placement answers none";
    }
}

TEST_F(EditEntityToolTest, ANewFarmFieldGoesBesideTheFieldsOnTheFreeSideTouchingMost) {
    struct Case {
        const char* what;
        std::vector<Vector2Int> fields;
        std::vector<Vector2Int> blocked;
        Vector2Int expected;
    };
    // Fields are 2 by 2, so a neighbour lies two cells away: {6, 6} gives {8, 6}. In the third
    // case {6, 4} is blocked and {2, 4} touches only the field at {4, 4}, while {4, 6} touches
    // that field from above and {6, 6} from the left, so it wins although it is tried later. In
    // the last case two sides are blocked and the other two lie at negative cells.
    const std::vector<Case> cases = {
        {"no other field", {}, {}, {0, 0}},
        {"one field: its first free side", {{6, 6}}, {}, {8, 6}},
        {"a later side touching two fields beats an earlier one touching one", {{4, 4}, {6, 6}}, {{6, 4}}, {4, 6}},
        {"no free side", {{0, 0}}, {{2, 0}, {0, 2}}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolWorld local;
        EditEntityToolScreen& tool = local.LoadEditor();
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            auto& existing = local.Object<FarmEntityBehaviour>("Field " + std::to_string(i), 10 + static_cast<std::int32_t>(i), 2, 2, c.fields[i]);
            existing.setGridPosition(c.fields[i]);
        }
        for (const Vector2Int cell : c.blocked) local.home->grid.At(cell.x, cell.y).SetFlag(Cell::Passable, false);
        // Created at {12, 12}, a cell that no case expects, so an unmoved field fails the test.
        auto& field = local.Object<FarmEntityBehaviour>("New field", 30, 2, 2, {12, 12}, false);
        (void)EditEntityToolScreen::Show(field, false, false);
        local.Frames(30);
        EXPECT_EQ(field.gridPosition(), c.expected);
        tool.ConfirmEdit();
        local.Frames(30);
        // An answer is checked only where confirm is enabled; otherwise the case rests on the
        // position alone.
        if (tool.confirmButton->interactable) {
            ASSERT_TRUE(tool.GetResult().has_value());
            EXPECT_EQ(tool.GetResult()->position, c.expected) << "a confirmed placement answers its cell";
        }
    }
}

TEST_F(EditEntityToolTest, ADragThenConfirmSendsOneEditWithTheNewCellAndRotation) {
    PlayerEntityBehaviour& barn = w.Placed("Barn", 1, 2, 2, {4, 4});
    Open(barn, true);
    ASSERT_TRUE(Open());
    w.Drag(w.ScreenAtCentre(barn), w.ScreenAt({10, 9}));
    // Half of the 2 by 2 footprint is one cell each way, so a finger at {10, 9} puts the corner at
    // {9, 8}.
    EXPECT_EQ(barn.gridPosition(), (Vector2Int{9, 8})) << "the finger holds the footprint's centre";
    EXPECT_TRUE(Open()) << "the tool does not close on its own touches";
    EXPECT_TRUE(ConfirmEnabled());
    EXPECT_EQ(ToolWorld::EffectOf(*barn.controller()), w.editing());
    editor.ConfirmEdit();
    w.Frames(30);
    EXPECT_FALSE(Open());
    // The drag may cross several cells, but one command carries the final one.
    ASSERT_EQ(Edits().size(), 1u);
    EXPECT_EQ(Edits()[0]->id, barn.id());
    EXPECT_EQ(Edits()[0]->x, 9);
    EXPECT_EQ(Edits()[0]->y, 8);
    EXPECT_EQ(Edits()[0]->r, 0);
    EXPECT_EQ(w.Occupant(9, 8), barn.controller()) << "back on the grid at its new cell";
    EXPECT_EQ(w.Occupant(4, 4), nullptr);
    EXPECT_EQ(ToolWorld::EffectOf(*barn.controller()), nullptr);
}

TEST_F(EditEntityToolTest, ATapOnEmptyGroundMovesTheObjectAndADragThereMovesTheCamera) {
    PlayerEntityBehaviour& barn = w.Placed("Barn", 1, 1, 1, {4, 4});
    Open(barn, true);
    // The point is the middle of cell {12, 6}, so the expected cell does not hang on rounding at a
    // border.
    w.Tap(w.ScreenAt({12.5f, 6.5f}));
    EXPECT_EQ(barn.gridPosition(), (Vector2Int{12, 6}));
    EXPECT_TRUE(Open());
    // Starts in row 15, far from the barn now at {12, 6}, so the finger does not hold it.
    w.Drag(w.ScreenAt({3.5f, 15.5f}), w.ScreenAt({6.5f, 15.5f}));
    EXPECT_EQ(barn.gridPosition(), (Vector2Int{12, 6})) << "a drag that does not hold the object leaves it";
    EXPECT_TRUE(Open());
    Close();
    EXPECT_EQ(barn.gridPosition(), (Vector2Int{4, 4})) << "cancelling restores the stored cell";
    EXPECT_TRUE(Edits().empty());
}

TEST_F(EditEntityToolTest, TappingAnotherObjectFinishesTheCurrentOneAndEditsTheOther) {
    struct Case {
        const char* what;
        Vector2Int movedTo;
        bool saved;
    };
    const Case cases[] = {
        {"a valid position is saved", {12, 12}, true},
        {"an invalid position (impassable ground) is restored", {14, 12}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolWorld local;
        EditEntityToolScreen& tool = local.LoadEditor();
        PlayerEntityBehaviour& barn = local.Placed("Barn", 1, 1, 1, {4, 4});
        PlayerEntityBehaviour& well = local.Placed("Well", 2, 1, 1, {8, 4});
        local.home->grid.At(14, 12).SetFlag(Cell::Passable, false);
        (void)EditEntityToolScreen::Show(barn, true, false);
        local.Frames(30);
        local.Tap(local.ScreenAt({static_cast<float>(c.movedTo.x) + 0.5f, static_cast<float>(c.movedTo.y) + 0.5f}));
        // The barn must move even onto the blocked cell; whether the place is valid matters only
        // when the next tap finishes the edit.
        ASSERT_EQ(barn.gridPosition(), c.movedTo);
        local.Tap(local.ScreenAtCentre(well));
        EXPECT_EQ(tool.GetCurrent(), &well);
        EXPECT_EQ(well.gridPosition(), (Vector2Int{8, 4})) << "re-centred on the tapped point";
        // The switch itself decides the outcome, with no confirm or cancel call: one command for
        // the valid cell, none for the blocked one, where the barn goes back to {4, 4}.
        EXPECT_EQ(local.Sent<PlayerMap::EditEntity>().size(), c.saved ? 1u : 0u);
        EXPECT_EQ(barn.gridPosition(), (c.saved ? c.movedTo : Vector2Int{4, 4}));
        EXPECT_EQ(local.Occupant(barn.gridPosition().x, barn.gridPosition().y), barn.controller()) << "the barn is back on the grid";
        EXPECT_EQ(ToolWorld::EffectOf(*barn.controller()), nullptr);
        // An edited object holds no cells, so its own footprint cannot block its placement.
        EXPECT_EQ(local.Occupant(8, 4), nullptr) << "the well is off the grid while edited";
    }
}

TEST_F(EditEntityToolTest, RotatingOntoAnotherObjectDisablesConfirmAndMarksIt) {
    PlayerEntityBehaviour& bench = w.Placed("Bench", 1, 2, 1, {4, 4});
    bench.rotationMode = RotationMode::Flip;
    PlayerEntityBehaviour& well = w.Placed("Well", 2, 1, 1, {4, 5});
    Open(bench, true);
    EXPECT_TRUE(editor.rotateButton->Owner().ActiveSelf());
    EXPECT_TRUE(ConfirmEnabled());
    editor.Rotate();
    // The bench covered {4, 4} and {5, 4}; turned, it covers {4, 4} and {4, 5}, and the second is
    // the well's cell. The checks follow without running frames, so Rotate has to update the
    // button and the effects before it returns.
    EXPECT_EQ(bench.GridSize(), (Vector2Int{1, 2}));
    EXPECT_FALSE(ConfirmEnabled());
    EXPECT_EQ(ToolWorld::EffectOf(*well.controller()), w.cantPlace());
    EXPECT_EQ(ToolWorld::EffectOf(*bench.controller()), w.cantPlace());
    editor.Rotate();
    EXPECT_TRUE(ConfirmEnabled());
    // The second turn frees the well's cell, and the mark left by the failed test must go with it.
    EXPECT_EQ(ToolWorld::EffectOf(*well.controller()), nullptr);
}

TEST_F(EditEntityToolTest, AScreenOpenedOverTheEditorRestoresTheObjectAndClosesTheEditor) {
    class Cover final : public UIScreen<> {};
    Cover& cover = w.LoadTool<Cover>("Cover");
    PlayerEntityBehaviour& barn = w.Placed("Barn", 1, 1, 1, {4, 4});
    Open(barn, true);
    w.Tap(w.ScreenAt({12.5f, 6.5f}));
    // Makes sure the barn really left its cell, or the restore checked below would prove nothing.
    ASSERT_EQ(barn.gridPosition(), (Vector2Int{12, 6}));
    (void)UIScreen<>::ShowRaw<Cover>();
    w.Frames(30);
    EXPECT_FALSE(Open());
    EXPECT_EQ(barn.gridPosition(), (Vector2Int{4, 4}));
    EXPECT_EQ(w.Occupant(4, 4), barn.controller());
    EXPECT_TRUE(Edits().empty());
    // The overlay gets one more frame to disappear after the tool has closed.
    w.Frames(1);
    EXPECT_EQ(w.home->Owner().FindInChildren<CellGridVisualization>(true), nullptr) << "the overlay goes with the tool";
    cover.Close();
    w.Frames(30);
}

TEST_F(EditEntityToolTest, AStoredObjectIsNotPutBackAndAFailedStoreKeepsTheTool) {
    struct Case {
        const char* what;
        bool fail;
    };
    for (const Case& c : {Case{"stored", false}, Case{"the store fails", true}}) {
        SCOPED_TRACE(c.what);
        ToolWorld local;
        EditEntityToolScreen& tool = local.LoadEditor();
        auto& chest = local.Placed<StorableObject>("Chest", 1, 1, 1, {4, 4});
        (void)EditEntityToolScreen::Show(chest, true, false);
        local.Frames(30);
        EXPECT_TRUE(tool.storeButton->Owner().ActiveSelf());
        tool.StoreClick();
        // Checked with no frames in between: the click must reach Store at once, and only once.
        ASSERT_EQ(chest.stores, 1);
        if (c.fail) {
            chest.answer.SetException(std::make_exception_ptr(std::runtime_error("refused")));
            local.Frames(30);
            EXPECT_TRUE(tool.visible());
            EXPECT_TRUE(local.world.Logged("[EditEntityToolScreen] Store failed: refused"));
            tool.CancelEdit();
            local.Frames(30);
            // One lock means the cancelled chest stands on its cell again, and just once.
            EXPECT_EQ(local.Locks(4, 4), 1);
            continue;
        }
        // The id is read while the chest still exists, because answering true destroys it. The
        // record goes first, so the tool finds it already missing when the store returns.
        local.map.objects.Remove(chest.id());
        chest.answer.SetResult(true);
        // No frames have run since the answer, so the tool must close within SetResult itself.
        EXPECT_FALSE(tool.visible());
        EXPECT_EQ(local.Locks(4, 4), 0) << "the stored object's cells stay free";
        local.Frames(30);
        // Asked again after the closing has settled, since a late step that put the object back
        // would lock the cell only then.
        EXPECT_EQ(local.Locks(4, 4), 0);
    }
}

TEST_F(EditEntityToolTest, AwayFromHomeTheEditorClosesAtOnce) {
    PlayerEntityBehaviour& barn = w.Placed("Barn", 1, 1, 1, {4, 4});
    engine::core::SceneObject& lagoon = w.world.table().Create("Lagoon");
    // The barn was placed at home before the scene is swapped for a plain GameScene, so the editor
    // opens on a valid object but finds no home scene.
    WorldControllerTestAccess::SetScene(*w.world.controller, lagoon.Add<GameScene>());
    Open(barn, true);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(w.world.Logged("You are not on home scene"));
    EXPECT_EQ(w.Occupant(4, 4), barn.controller()) << "nothing was taken off the grid";
    // Puts the home scene back before the fixture is torn down.
    WorldControllerTestAccess::SetScene(*w.world.controller, *w.home);
}

}  // namespace
}  // namespace tamrows::client::testing
