/*
 * Checks the tool that adds, removes and moves the segments of a path by making the calls its
 * buttons, its arrows and the finger would make. A stage lays segments on a map, opens the tool on
 * one of them, and then compares the segments shown on the map, the tool's pending add and remove
 * lists, and the requests that went out. An edit shows on the map at once but stays pending until
 * it is confirmed. The tests answer requests themselves through AnswerNext, so the state between
 * sending and answering can be examined. Frames have to be run after a step before screens and
 * tasks move on.
 */
#include "client/screens/home/tools/edit_tileable_tool_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/kernel/user_global.h"
#include "client/presentation/presentation_services.h"
#include "client/presentation/tests/support/presentation_world.h"
#include "client/screens/home/tools/tests/support/tool_world.h"
#include "client/world_objects/decor/fence_direction.h"
#include "engine/physics/shapes.h"
#include "engine/render/display.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using engine::math::Vector2;
using engine::math::Vector2Int;
using modules::PlayerMap;
using modules::PlayerMapTileableData;

// The tool world with one path kind of 2 x 2 segments (each shape a tappable sprite), the
// tileable tool with its buttons, arrows and HUD line, and the cash confirmation recorded.
class TileableStage {
public:
    // Builds the objects and installs the process-wide hooks but opens nothing, so a test can
    // still change `kind`, the inventory and the grid before it calls Open.
    TileableStage() {
        engine::core::SceneObject& shapes = w.world.table().Create("Shapes");
        shapes.SetActive(false);
        // Masks are created in ascending order, so directions[mask] is the entry for that mask.
        // The shapes hang under an inactive parent, which keeps these templates out of the live
        // scene.
        for (int mask = 0; mask < kNeighbourShapes; ++mask) {
            engine::core::SceneObject& shape = w.world.table().Create("Shape" + std::to_string(mask), &shapes);
            shape.Add<engine::physics::SolidBox>().size = {0.8f, 2, 0.8f};
            shape.Add<engine::render::SpriteDisplay>();
            directions.push_back({&shape, 0});
        }
        tool = &w.LoadTool<EditTileableToolScreen>("Tileable tool", [this](EditTileableToolScreen& s, engine::core::SceneObject& o) {
            s.confirmButton = &w.Button(o, "Confirm");
            s.cancelButton = &w.Button(o, "Cancel");
            s.pricePrefix = &w.world.table().Create("Prefix", &o).Add<LText>();
            s.priceCount = &w.world.table().Create("Count", &o).Add<LText>();
            s.icon = &w.world.table().Create("Icon", &o).Add<engine::ui::SpriteImage>();
            engine::core::SceneObject& widget = w.world.table().Create("Widget", &o);
            s.editWidget = &widget.Add<engine::ui::UiRect>();
            // The order counts because arrows are addressed by index: arrows[0] is the +x arrow.
            for (const char* name : {"+x", "+y", "-x", "-y"}) {
                s.arrows.emplace_back(&w.world.table().Create(name, &widget).Add<engine::ui::SpriteImage>());
            }
            s.deleteLastSegment = &w.world.table().Create("Delete", &widget);
            s.pole = &w.world.table().Create("Pole", &widget);
        });
        IEconomyBalance::SetCurrent(w.balance);
        // No purchase flow of an earlier initialisation is running.
        UserGlobal::EnsureEnoughInProgress = -1;
        kind->price = ItemStack::Cash(1);
        UserGlobal::Screens().cashSpendConfirmEnabled = [] { return true; };
        // Records the amount and returns a task that is already complete, so the purchase does not
        // wait for a further step. `buy` is read when the call comes, so a test may set it after
        // construction.
        UserGlobal::Screens().confirmCash = [this](std::int32_t cash) {
            asked.push_back(cash);
            return korv::Task<bool>::FromResult(buy);
        };
    }

    // Takes back the process-wide state. The body runs before the members are destroyed, so the
    // current balance is cleared while w.balance, which it points at, still exists.
    ~TileableStage() {
        PresentationServices::Reset();
        IEconomyBalance::SetCurrent(nullptr);
        UserGlobal::EnsureEnoughInProgress = 0;
    }

    // The flying reward icon template over the overlay canvas.
    void InstallRewardIcons() { rewardIcons.emplace(w.world.table(), *w.screens); }
    // Reads the optional without a check, so InstallRewardIcons has to run first.
    std::size_t Icons() const { return rewardIcons->Icons(); }

    // Lays the segments, makes the controller and opens the tool at `at`.
    TileableController& Open(const std::vector<Vector2Int>& laid, Vector2Int at) {
        // The positions are stored packed, and they are put in the map before the controller is
        // made and activated, because the controller takes its segments from there.
        auto data = std::make_shared<PlayerMapTileableData>();
        for (const Vector2Int cell : laid) data->positions.push_back(PlayerMapTileableData::Pack(cell.x, cell.y));
        w.map.tileables.Set(kind, data);
        EntityController& entity = w.Entity("Path controller", 0);
        TileableController& made = entity.Owner().Add<TileableController>();
        // The kind, shapes and size are filled in before the owner is activated below. The size of
        // 2 is why neighbouring segments in these tests lie two cells apart, such as {2, 4} and
        // {4, 4}.
        made.tileable = kind;
        made.directions = directions;
        made.size = 2;
        entity.Attach(*w.home);
        entity.Owner().SetActive(true);
        w.Frames(1);
        controller = &made;
        (void)EditTileableToolScreen::Show(made, at, false);
        // Enough frames for the screen to finish opening; the tests use the tool straight after
        // Open returns.
        w.Frames(30);
        return made;
    }
    // The screen point over a segment's centre.
    Vector2 At(Vector2Int segment) const { return w.ScreenAt({static_cast<float>(segment.x) + 1, static_cast<float>(segment.y) + 1}); }
    // The finger rests on the selected segment (as on a pressed arrow), without a world press.
    void Finger(Vector2Int segment) {
        // Starts from fresh pointer data so that nothing of an earlier gesture carries over.
        w.pointer = engine::ui::PointerData();
        w.pointer.position = At(segment);
        w.pointer.eligibleForClick = true;
        w.pointer.pressedObject = &w.world.controller->Owner();
    }
    // Drags an arrow of the selected segment: the press, then the finger to each segment in turn.
    void ArrowDrag(EditDirection direction, const std::vector<Vector2Int>& path) {
        // The press comes first and already changes one segment by itself; the drag then continues
        // from the segment the press selected. From {2, 4} along +x, the press adds {4, 4} and
        // moving to {14, 4} adds five more.
        Finger(tool->currentPosition);
        tool->StartDirectionalEditing(direction);
        tool->StartDirectionalEditingDrag();
        for (const Vector2Int segment : path) w.MoveTo(At(segment));
        w.Up();
    }
    // Lists what the controller shows now, pending edits included, and not what the server has
    // accepted. Needs Open first, because `controller` is null until then.
    std::vector<Vector2Int> Segments() const {
        std::vector<Vector2Int> cells;
        for (const auto& [cell, view] : controller->segments()) cells.push_back(cell);
        return cells;
    }
    void Hold(std::int32_t count) {
        // The count is written directly, so listeners hear of it only through the explicit
        // notification.
        w.profile.inventory.items.Set(kind->itemId, count);
        w.profile.inventory.NotifyChanges();
    }
    std::vector<PlayerMap::EditTileables*> Sent() const { return w.Sent<PlayerMap::EditTileables>(); }
    // The HUD line: the prefix key's source text and the count.
    std::string Hud() const {
        // The cast gives null both for a missing text and for one that is not a plain key. The
        // prefix then reads as "?", and the comparison fails instead of the test crashing.
        const auto* prefix = dynamic_cast<const korv::localization::Lkey<>*>(tool->pricePrefix->text().get());
        return (prefix != nullptr ? prefix->placeholder() : std::string("?")) + " " + tool->priceCount->text()->Text().value_or("");
    }
    bool ConfirmEnabled() const { return tool->confirmButton->interactable; }
    // Blocks a single cell, which is enough to block the segment covering it. {11, 5} blocks the
    // segment {10, 4}, whose cells are 10 to 11 by 4 to 5.
    void Block(Vector2Int cell) { w.home->grid.At(cell.x, cell.y).SetFlag(Cell::Passable, false); }

    // Declared first and therefore destroyed last: `tool` and `controller` point at objects in its
    // world, and rewardIcons is built on its object table and screens.
    ToolWorld w;
    std::shared_ptr<configs::TileableData> kind = configs::testing::MakeItem<configs::TileableData>(0x4001, "Path");
    // Initialised from `kind`, so it has to stay below it; members are initialised in declaration
    // order.
    configs::testing::LoadedConfigs loaded{{kind}};
    std::vector<TileableDirection> directions;
    EditTileableToolScreen* tool = nullptr;
    TileableController* controller = nullptr;
    std::vector<std::int32_t> asked;
    bool buy = false;
    std::optional<RewardIconStage> rewardIcons;
};

// The looped tests build a fresh stage for each case and leave the fixture's own stage alone. They
// have to, because the destructor of a fresh stage clears process-wide hooks that the fixture had
// set, such as the current balance.
class TileableToolTest : public ::testing::Test, public TileableStage {};

TEST(EditDirection, OppositeAndSteps) {
    EXPECT_EQ(Opposite(EditDirection::PositiveX), EditDirection::NegativeX);
    EXPECT_EQ(Opposite(EditDirection::NegativeY), EditDirection::PositiveY);
    EXPECT_EQ(GetDelta(EditDirection::PositiveY, 3), (Vector2Int{0, 3}));
    EXPECT_EQ(GetDelta(EditDirection::NegativeX, 2), (Vector2Int{-2, 0}));
    // A value that names no direction throws instead of giving a zero step, which would leave an
    // edit on the same segment.
    EXPECT_THROW(GetDelta(static_cast<EditDirection>(4), 2), korv::ArgumentOutOfRangeException);
}

TEST_F(TileableToolTest, DraggingAnAddArrowAddsUpToTheFirstBlockedCellAndDraggingBackRemoves) {
    struct Case {
        const char* what;
        bool blocked;
        std::vector<Vector2Int> added;
    };
    const Case cases[] = {
        {"five sizes away: the press and five more", false, {{4, 4}, {6, 4}, {8, 4}, {10, 4}, {12, 4}, {14, 4}}},
        {"a blocked cell stops the run", true, {{4, 4}, {6, 4}, {8, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TileableStage fresh;
        // The blocked cell lies inside {10, 4}, so the run ends at {8, 4}. {12, 4} and {14, 4} are
        // free but lie behind the gap and are not added either.
        if (c.blocked) fresh.Block({11, 5});
        fresh.Open({{2, 4}}, {2, 4});
        ASSERT_TRUE(fresh.tool->visible());
        EXPECT_EQ(fresh.tool->draggingState, DraggingState::NoDragging) << "a long press selects the segment";
        EXPECT_TRUE(fresh.tool->addList.empty());
        // The finger jumps straight to the far segment in one move, so the tool has to fill in the
        // segments between by itself.
        fresh.ArrowDrag(EditDirection::PositiveX, {{14, 4}});
        EXPECT_EQ(fresh.tool->addList, c.added);
        EXPECT_EQ(fresh.tool->currentPosition, c.added.back());
        EXPECT_EQ(fresh.tool->draggingState, DraggingState::NoDragging);
        fresh.Finger(fresh.tool->currentPosition);
        // Only the drag is started here, without StartDirectionalEditing, so no press adds or
        // removes a segment before the finger moves.
        fresh.tool->StartDirectionalEditingDrag();
        fresh.w.MoveTo(fresh.At({4, 4}));
        fresh.w.MoveTo(fresh.At({2, 4}));
        fresh.w.Up();
        // Taking back a segment that was only pending deletes it from the add list and does not
        // enter it in the remove list, so both end up empty.
        EXPECT_TRUE(fresh.tool->addList.empty());
        EXPECT_TRUE(fresh.tool->removeList.empty()) << "the first segment stays";
        EXPECT_EQ(fresh.Segments(), (std::vector<Vector2Int>{{2, 4}}));
        EXPECT_EQ(fresh.tool->currentPosition, (Vector2Int{2, 4}));
    }
}

TEST_F(TileableToolTest, RemovingAndAddingBackTheSameSegmentSendsNothing) {
    Open({{2, 4}, {4, 4}}, {4, 4});
    // The cell on the -x side already holds {2, 4}, so this arrow removes the selected segment
    // instead of adding one.
    tool->StartDirectionalEditing(EditDirection::NegativeX);
    EXPECT_EQ(tool->removeList, (std::vector<Vector2Int>{{4, 4}}));
    EXPECT_EQ(tool->currentPosition, (Vector2Int{2, 4})) << "the neighbour is selected";
    // From {2, 4} the +x side is free again, so the same kind of call now adds. {4, 4} is still in
    // the remove list, so the two edits cancel out.
    tool->StartDirectionalEditing(EditDirection::PositiveX);
    EXPECT_TRUE(tool->removeList.empty());
    EXPECT_TRUE(tool->addList.empty());
    tool->ConfirmClick();
    w.Frames(30);
    EXPECT_FALSE(tool->visible());
    // With both lists empty, confirming just closes the tool, and the result is false as if
    // nothing had been edited.
    EXPECT_FALSE(tool->GetResult());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Segments(), (std::vector<Vector2Int>{{2, 4}, {4, 4}}));
}

TEST_F(TileableToolTest, SegmentsBeyondTheStorageAreBoughtAndConfirmPacksThePositionsInOrder) {
    struct Case {
        const char* what;
        bool buy;
        bool sent;
    };
    for (const Case& c : {Case{"the player declines: the tool stays with its changes", false, false},
                          Case{"the player buys three: one request", true, true}}) {
        SCOPED_TRACE(c.what);
        TileableStage fresh;
        fresh.kind->price = ItemStack::Cash(7);
        fresh.Hold(2);
        fresh.w.profile.inventory.CurrencyOf(configs::CurrencyType::Cash).count = 100;
        fresh.buy = c.buy;
        fresh.Open({{2, 4}}, {2, 4});
        EXPECT_EQ(fresh.Hud(), "На складе: 2");
        // The press adds {2, 6} and the drag adds {2, 8} to {2, 14}, five in total. Two come from
        // the storage and three are bought at 7 each, hence 21.
        fresh.ArrowDrag(EditDirection::PositiveY, {{2, 14}});
        EXPECT_EQ(fresh.tool->deltaEditing, 5);
        EXPECT_EQ(fresh.Hud(), "Buy for 21");
        fresh.tool->ConfirmClick();
        fresh.w.Frames(5);
        EXPECT_EQ(fresh.asked, std::vector<std::int32_t>{21}) << "three times the price";
        ASSERT_EQ(fresh.Sent().size(), c.sent ? 1u : 0u);
        if (!c.sent) {
            EXPECT_TRUE(fresh.tool->visible());
            EXPECT_EQ(fresh.tool->addList.size(), 5u);
            continue;
        }
        const PlayerMap::EditTileables& request = *fresh.Sent()[0];
        EXPECT_EQ(request.tileable, fresh.kind);
        // A packed position has x in the upper 16 bits and y in the lower 16. The list follows the
        // order in which the segments were added, from y = 6 to y = 14.
        EXPECT_EQ(request.add, (std::vector<std::uint32_t>{(2u << 16) | 6u, (2u << 16) | 8u, (2u << 16) | 10u, (2u << 16) | 12u, (2u << 16) | 14u}));
        EXPECT_TRUE(request.remove.empty());
        // The lock is checked before AnswerNext because the answer ends it.
        EXPECT_TRUE(ScreenController::Instance()->locked()) << "locked while the request runs";
        fresh.w.AnswerNext();
        fresh.w.Frames(30);
        EXPECT_FALSE(ScreenController::Instance()->locked());
        EXPECT_FALSE(fresh.tool->visible());
        EXPECT_TRUE(fresh.tool->GetResult());
        EXPECT_EQ(fresh.Segments().size(), 6u) << "the sent changes stay on the map";
    }
}

TEST_F(TileableToolTest, AnUnpricedTileableAddsOnlyWhatTheStorageHolds) {
    kind->price = ItemStack::None;
    Hold(3);
    Open({{2, 4}}, {2, 4});
    // The finger path would give six segments, but with no price to buy the rest the run stops at
    // the three held.
    ArrowDrag(EditDirection::PositiveX, {{14, 4}});
    EXPECT_EQ(tool->addList.size(), 3u);
    EXPECT_EQ(Hud(), "На складе: 0");
    EXPECT_FALSE(tool->arrows[0]->Owner().ActiveSelf()) << "no add arrow once the storage is used up";
}

TEST_F(TileableToolTest, ASegmentReleasedOnBlockedCellsStaysRedWithConfirmDisabledUntilCancelled) {
    // The cell belongs to the segment {10, 10}, the place where the finger is lifted later.
    Block({10, 10});
    Open({{2, 4}, {4, 4}}, {4, 4});
    Finger({4, 4});
    // Starts a free move of the selected segment, unlike an arrow drag, which runs along one axis.
    tool->SetDragging();
    w.MoveTo(At({8, 4}));
    EXPECT_EQ(tool->draggingState, DraggingState::DraggingPlaceable);
    w.MoveTo(At({10, 10}));
    EXPECT_EQ(tool->draggingState, DraggingState::DraggingNonPlaceable);
    w.Up();
    EXPECT_EQ(tool->draggingState, DraggingState::NoDraggingNonPlaceable);
    EXPECT_FALSE(ConfirmEnabled());
    const auto* sprite = controller->GetTileableView({10, 10})->Get<engine::render::SpriteDisplay>();
    EXPECT_EQ(sprite->color.g, 0.6f) << "tinted red";
    // A move is kept as a pair, the new place in the add list and the old one in the remove list,
    // even while the new place is not allowed.
    EXPECT_EQ(tool->addList, (std::vector<Vector2Int>{{10, 10}}));
    EXPECT_EQ(tool->removeList, (std::vector<Vector2Int>{{4, 4}}));
    tool->CancelEdit();
    w.Frames(30);
    EXPECT_FALSE(tool->visible());
    EXPECT_EQ(Segments(), (std::vector<Vector2Int>{{2, 4}, {4, 4}})) << "the map is as before";
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TileableToolTest, AFailedEditReleasesTheLockKeepsTheChangesAndClosingUndoesThem) {
    InstallRewardIcons();
    Open({{2, 4}, {4, 4}, {6, 4}}, {6, 4});
    // {4, 4} lies on the -x side, so the press removes {6, 4}. Nothing is added, so there is
    // nothing to pay for and confirming goes straight to the request.
    tool->StartDirectionalEditing(EditDirection::NegativeX);
    EXPECT_EQ(tool->removeList, (std::vector<Vector2Int>{{6, 4}}));
    tool->ConfirmClick();
    w.Frames(2);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0]->remove, (std::vector<std::uint32_t>{(6u << 16) | 4u}));
    // Passing true makes the answer a refusal, which the log line below reports.
    w.AnswerNext(true);
    w.Frames(5);
    EXPECT_FALSE(ScreenController::Instance()->locked());
    EXPECT_TRUE(tool->visible());
    EXPECT_EQ(tool->removeList, (std::vector<Vector2Int>{{6, 4}}));
    EXPECT_TRUE(w.world.Logged("[EditTileableToolScreen] EditTileables failed: refused"));
    EXPECT_EQ(Icons(), 0u) << "no segment went back to the storage, so none flies there";
    // The refused removal is still pending, so cancelling is what brings {6, 4} back to the map.
    tool->CancelEdit();
    w.Frames(30);
    EXPECT_EQ(Segments(), (std::vector<Vector2Int>{{2, 4}, {4, 4}, {6, 4}}));
}

TEST_F(TileableToolTest, ASegmentDraggedOverAnotherOfThePathLeavesItAndComesBackFurtherOn) {
    Open({{2, 4}, {4, 4}, {8, 8}}, {8, 8});
    Finger({8, 8});
    tool->SetDragging();
    // Lands exactly on a segment the path already has. This is a state of its own, apart from
    // blocked ground, and the moved segment disappears from the list until the finger leaves.
    w.MoveTo(At({4, 4}));
    EXPECT_EQ(tool->draggingState, DraggingState::DraggingFullOverlap);
    EXPECT_EQ(Segments(), (std::vector<Vector2Int>{{2, 4}, {4, 4}})) << "the moving segment is not shown over the other";
    w.MoveTo(At({4, 10}));
    EXPECT_EQ(tool->draggingState, DraggingState::DraggingPlaceable);
    w.Up();
    EXPECT_EQ(Segments(), (std::vector<Vector2Int>{{2, 4}, {4, 4}, {4, 10}}));
    EXPECT_EQ(tool->draggingState, DraggingState::NoDragging);
    EXPECT_TRUE(ConfirmEnabled());
}

TEST_F(TileableToolTest, TheWidgetFollowsTheSelectionAndThePoleShrinksWithTheZoom) {
    Open({{6, 6}}, {6, 6});
    w.Frames(1);
    // {7, 7} is the centre of the 2 x 2 segment at {6, 6}, so the widget is expected over the
    // middle and not over the corner.
    const engine::math::Vector3 screen = w.world.controller->WorldToScreen(GameSceneCellGrid::GridToWorld({7, 7}));
    EXPECT_NEAR(tool->editWidget->anchoredPosition.x, screen.x, 0.01f);
    EXPECT_NEAR(tool->editWidget->anchoredPosition.y, screen.y, 0.01f);
    EXPECT_TRUE(tool->pole->ActiveSelf()) << "a path does not block walking";
    // The scale is 5 divided by the camera size: a size of 10 would give 0.5, so the pole gets
    // smaller as the view widens.
    EXPECT_NEAR(tool->pole->localScale.x, 5 / w.world.controller->cameraController.size(), 1e-4f);
}

TEST_F(TileableToolTest, AnIsolatedSegmentShowsTheDeleteButtonAndDeletingTheLastConfirmsAtOnce) {
    InstallRewardIcons();
    Open({{6, 6}}, {6, 6});
    EXPECT_TRUE(tool->deleteLastSegment->ActiveSelf());
    // Sends the removal without a ConfirmClick. The request is therefore already out after two
    // frames, while the icon waits for the answer.
    tool->DeleteLastSegment();
    w.Frames(2);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0]->remove, (std::vector<std::uint32_t>{(6u << 16) | 6u}));
    EXPECT_EQ(Icons(), 0u) << "not before the server agreed";
    w.AnswerNext();
    w.Frames(1);
    EXPECT_EQ(Icons(), 1u) << "the lifted segment flies to the storage";
    w.Frames(30);
    EXPECT_FALSE(tool->visible());
    EXPECT_TRUE(Segments().empty());
}

}  // namespace
}  // namespace tamrows::client::testing
