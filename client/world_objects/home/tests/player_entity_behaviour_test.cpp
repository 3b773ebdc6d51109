/*
 * Checks that a building on the home map keeps its recorded cell, rotation, cell locks and
 * navigation box in step while it is spawned, turned, edited, bought and saved. `Object` places a
 * building in the test world, `Own` writes its record in the profile, and `Locks` counts the
 * holders of a cell, so both a double registration and a forgotten release show as a wrong number.
 * Requests wait until `AnswerNext` accepts or refuses them, which lets a test change the map while
 * one is pending. Two small helper classes supply a building with a settable view state and an
 * animal that can be sent away.
 */
#include "client/world_objects/home/player_entity_behaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/visuals/math/math_utils.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/grid/game_scene_cell_grid.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/home/tests/support/home_object_world.h"
#include "client/world_objects/world_object_services.h"
#include "shared/framework/core/task.h"

namespace tamrows::client::testing {
namespace {

using engine::math::Vector2Int;
using engine::math::Vector3;

constexpr float kCell = GameSceneCellGrid::GRID_CELL_SIZE;

// A building whose working state the test sets, or whose view choice fails.
class StateBuilding final : public PlayerEntityBehaviour {
public:
    std::optional<std::string> state;
    bool throws = false;
    // Gives only the unturned state. The tests check what the base class makes of it: the flip
    // suffix, the default state, and the handling of an exception.
    std::optional<std::string> GetBaseViewState() const override {
        if (throws) throw std::runtime_error("no state");
        return state;
    }
};

// An animal standing on the map that records where it was sent.
class TestWalker final : public engine::core::Component, public IHomeMapWalker {
public:
    Vector3 at;
    std::vector<Vector3> sent;
    Vector3 walkerPosition() const override { return at; }
    // Only records the target and leaves `at` alone, so the animal still counts as standing on the
    // footprint and a repeated send would show as a second entry.
    void MoveTo(Vector3 target) override { sent.push_back(target); }
};

Vector3 CellCentre(Vector2Int cell) {
    // A whole grid coordinate is a cell's corner, so half a cell is added on both axes before the
    // mapping: cell (5, 6) becomes grid point (5.5, 6.5).
    return GameSceneCellGrid::GridToWorld({static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f});
}

// The length of the box's extent along a world direction (the direction must be one of the box's
// turned axes).
float ExtentAlong(const engine::nav::BuildSource& box, Vector3 direction) {
    const Vector3 axes[3] = {box.placement.MapDirection({1, 0, 0}), box.placement.MapDirection({0, 1, 0}),
                             box.placement.MapDirection({0, 0, 1})};
    const float sizes[3] = {box.size.x, box.size.y, box.size.z};
    for (int i = 0; i < 3; ++i) {
        // With unit vectors the dot product is 1 or -1 only for parallel directions. The sign is
        // dropped because a box reaches equally far both ways. If no axis matches, the result is
        // -1, which no real extent comes near, so the caller's check fails.
        const float dot = axes[i].x * direction.x + axes[i].y * direction.y + axes[i].z * direction.z;
        if (std::fabs(std::fabs(dot) - 1) < 1e-3f) return sizes[i];
    }
    return -1;
}

TEST(PlayerEntityBehaviour, FootprintCellsCentreAndNavigationBoxFollowTheRotatedSize) {
    HomeObjectWorld w;
    GameSceneNavigation& navigation = w.root->Add<GameSceneNavigation>();
    struct Case {
        std::int32_t sizeX, sizeY, r;
        Vector2Int cells;
    };
    // One grid step is `kCell` long in the world, so dividing by it gives the unit vector that
    // `ExtentAlong` needs.
    const Vector3 gridX = GameSceneCellGrid::GridToWorld({1, 0}) * (1 / kCell);
    const Vector3 gridY = GameSceneCellGrid::GridToWorld({0, 1}) * (1 / kCell);
    std::int32_t id = 1;
    // One turn swaps the sides: 2 x 3 covers 3 x 2 cells, and 1 x 4 covers 4 x 1. The uneven sizes
    // matter, since a square would look the same with the swap left out.
    for (const Case c : {Case{2, 3, 0, {2, 3}}, Case{2, 3, 1, {3, 2}}, Case{1, 4, 1, {4, 1}}}) {
        SCOPED_TRACE(::testing::Message() << c.sizeX << "x" << c.sizeY << " r" << c.r);
        // The buildings start at x = 4, 8 and 12. The first two are 2 and 3 cells wide, so a free
        // column remains before the next and the ring scanned below never meets a neighbour's
        // locks.
        const Vector2Int at{id * 4, 1};
        auto& building = w.Object(("Building" + std::to_string(id)).c_str(), id, c.sizeX, c.sizeY, at, true, c.r);
        ++id;
        ASSERT_TRUE(building.spawned());
        EXPECT_EQ(building.GridSize().x, c.cells.x);
        EXPECT_EQ(building.GridSize().y, c.cells.y);
        // The scan goes one cell beyond the footprint on each side, so a lock too many is found as
        // well as one too few.
        for (std::int32_t y = at.y - 1; y <= at.y + c.cells.y; ++y) {
            for (std::int32_t x = at.x - 1; x <= at.x + c.cells.x; ++x) {
                const bool inside = x >= at.x && x < at.x + c.cells.x && y >= at.y && y < at.y + c.cells.y;
                EXPECT_EQ(w.Locks(x, y), inside ? 1 : 0) << x << "," << y;
            }
        }
        // The centre may fall inside a cell: 2 x 3 cells at (4, 1) have it at grid point (5, 2.5).
        // Dividing by a float keeps that half.
        const Vector3 expected = GameSceneCellGrid::GridToWorld(
            {static_cast<float>(at.x) + c.cells.x / 2.0f, static_cast<float>(at.y) + c.cells.y / 2.0f});
        EXPECT_NEAR(building.GridWorldCenter().x, expected.x, 1e-4f);
        EXPECT_NEAR(building.GridWorldCenter().z, expected.z, 1e-4f);
        const engine::nav::BuildSource* box = navigation.BlockerOf(building);
        ASSERT_NE(box, nullptr);
        // The box covers the footprint's grid-x extent along the grid's x axis (and its margin).
        EXPECT_NEAR(ExtentAlong(*box, gridX), c.cells.x * kCell + 0.2f, 1e-3f);
        EXPECT_NEAR(ExtentAlong(*box, gridY), c.cells.y * kCell + 0.2f, 1e-3f);
        EXPECT_NEAR(box->placement.MapPoint({0, 0, 0}).x, expected.x, 1e-4f);
    }

    // A building without width still counts as standing on the grid. Only the navigation box is
    // left out, so callers of `BlockerOf` have to expect null for a building that is on the grid.
    auto& flat = w.Object("Flat", 9, 0, 3, {1, 15});
    EXPECT_TRUE(flat.isOnGrid());
    EXPECT_EQ(navigation.BlockerOf(flat), nullptr) << "a zero size registers no navigation blocker";
    flat.controller()->Owner().SetActive(false);
}

TEST(PlayerEntityBehaviour, ApplyGridTwiceRegistersOnceAndTheSetterMovesLocksOnlyWhileOnTheGrid) {
    HomeObjectWorld w;
    auto& building = w.Object("Barn", 1, 2, 2, {4, 4});
    ASSERT_TRUE(building.isOnGrid());
    // The building is already registered from spawning. Had this call registered it again, the
    // count would be 2, and the move below would show whether one of the two stayed behind.
    building.ApplyGrid();
    EXPECT_EQ(w.Locks(4, 4), 1);
    EXPECT_EQ(w.Occupant(5, 5), building.controller());

    // On the grid the setter moves the whole 2 x 2 footprint: (4, 4) to (5, 5) are released and
    // (10, 10) to (11, 11) taken.
    building.setGridPosition({10, 10});
    EXPECT_EQ(w.Locks(4, 4), 0);
    EXPECT_EQ(w.Locks(5, 5), 0);
    EXPECT_EQ(w.Locks(10, 10), 1);
    EXPECT_EQ(w.Locks(11, 11), 1);

    building.StartEditing();
    EXPECT_FALSE(building.isOnGrid());
    EXPECT_EQ(w.Locks(10, 10), 0);
    building.setGridPosition({6, 6});
    EXPECT_EQ(w.Locks(6, 6), 0) << "off the grid the setter touches no cell";
    EXPECT_EQ(w.Locks(10, 10), 0);
    building.ClearGrid();
    EXPECT_EQ(w.Locks(10, 10), 0) << "a second clear releases nothing";
    // The position set while off the grid was kept, so `gridPosition()` gives (6, 6). Only this
    // call turns it into locks on (6, 6) to (7, 7).
    building.ApplyEditing(building.gridPosition(), building.rotation());
    EXPECT_EQ(w.Locks(6, 6), 1);
    EXPECT_EQ(w.Locks(7, 7), 1);
}

// A turn stored in the profile while the object stands on the grid moves its locks to the turned
// footprint (2 x 3 at r 0 becomes 3 x 2), and taking it off the grid afterwards leaves only the
// lock of the shed standing in the new footprint's corner.
TEST(PlayerEntityBehaviour, AStoredTurnLeavesExactlyTheTurnedCellsLocked) {
    HomeObjectWorld w;
    auto& building = w.Object("Barn", 1, 2, 3, {4, 4});
    auto& shed = w.Object("Shed", 2, 1, 1, {6, 4});
    ASSERT_TRUE(building.isOnGrid());
    // The record keeps the cell and changes only the rotation, so a comparison of positions alone
    // would miss the change.
    w.Own(1, {4, 4}, 1);
    building.OnProfileMapChanged();
    EXPECT_EQ(building.rotation(), 1);
    // The turn gives up (4, 6) and (5, 6) and gains (6, 4) and (6, 5). The old cells have to be
    // released with the old size: releasing the turned footprint instead would leave the first two
    // locked and take away the shed's lock on (6, 4). That shared cell counts 2 while the barn
    // stands there and 1 afterwards.
    const auto expectLocks = [&](bool barnOnGrid) {
        for (std::int32_t y = 3; y <= 8; ++y) {
            for (std::int32_t x = 3; x <= 8; ++x) {
                const bool turned = barnOnGrid && x >= 4 && x < 7 && y >= 4 && y < 6;
                const bool shedCell = x == 6 && y == 4;
                EXPECT_EQ(w.Locks(x, y), int(turned) + int(shedCell)) << x << "," << y;
            }
        }
    };
    expectLocks(true);
    building.StartEditing();
    expectLocks(false);
    EXPECT_EQ(w.Occupant(6, 4), shed.controller());
}

TEST(PlayerEntityBehaviour, RotateAndTheFlipSuffixFollowTheRotationMode) {
    HomeObjectWorld w;
    auto& building = w.Object<StateBuilding>("Mill", 1, 2, 3);
    struct Case {
        RotationMode mode;
        std::vector<std::int32_t> rotations;
    };
    // Three calls from rotation 0 tell the modes apart: without rotation nothing changes, and with
    // flipping the value alternates between 0 and 1 and never reaches 2.
    for (const Case& c : {Case{RotationMode::None, {0, 0, 0}}, Case{RotationMode::Flip, {1, 0, 1}}}) {
        building.rotationMode = c.mode;
        building.setRotation(0);
        std::vector<std::int32_t> seen;
        for (int i = 0; i < 3; ++i) {
            building.Rotate();
            seen.push_back(building.rotation());
        }
        EXPECT_EQ(seen, c.rotations) << static_cast<int>(c.mode);
    }

    struct ViewCase {
        RotationMode mode;
        std::int32_t r;
        std::optional<std::string> base;
        std::optional<std::string> view;
    };
    // With flipping, a missing or empty base state reads as "Normal", and rotation 1 appends
    // "_flip". Without a rotation mode the base passes through untouched, even at rotation 1, and
    // a missing one stays missing, which is not the same as "Normal".
    for (const ViewCase& c : {ViewCase{RotationMode::Flip, 1, std::nullopt, "Normal_flip"}, ViewCase{RotationMode::Flip, 1, "", "Normal_flip"},
                              ViewCase{RotationMode::Flip, 0, std::nullopt, "Normal"}, ViewCase{RotationMode::Flip, 1, "Work", "Work_flip"},
                              ViewCase{RotationMode::None, 1, std::nullopt, std::nullopt}, ViewCase{RotationMode::None, 1, "Work", "Work"}}) {
        building.rotationMode = c.mode;
        building.setRotation(c.r);
        building.state = c.base;
        EXPECT_EQ(building.GetOverriddenViewState(), c.view) << static_cast<int>(c.mode) << " r" << c.r << " " << c.base.value_or("<none>");
    }
}

TEST(PlayerEntityBehaviour, AThrowingViewStateIsLoggedAndThePreviewShowsTheDefaultState) {
    HomeObjectWorld w;
    auto& building = w.Object<StateBuilding>("Mill", 1, 2, 2);
    // The children bear the names of the view states: showing a state activates the child of that
    // name and deactivates the other.
    engine::core::SceneObject& normal = w.world.table().Create("Normal", &building.Owner());
    engine::core::SceneObject& work = w.world.table().Create("Work", &building.Owner());
    building.state = "Work";
    building.SpawnInBlueprintView();
    EXPECT_TRUE(work.ActiveSelf());
    EXPECT_FALSE(normal.ActiveSelf());

    building.throws = true;
    EXPECT_EQ(building.GetPreviewState(), std::nullopt);
    // "Work" is still active from the first preview, so this call has to switch it off. A failing
    // state must lead to the default view, not leave the last one standing.
    building.SpawnInBlueprintView();
    EXPECT_TRUE(w.world.Logged("GetOverriddenViewState threw exception for object Mill"));
    EXPECT_TRUE(normal.ActiveSelf());
    EXPECT_FALSE(work.ActiveSelf());
}

TEST(PlayerEntityBehaviour, ApplyEditingSendsOnlyThoseStandingOnTheFootprintToTheNearestFreeCell) {
    struct Case {
        Vector3 standing;
        bool moves;
    };
    const Vector2Int at{6, 6};
    // The barn covers (6, 6) to (7, 7). The first two cases stand right beside it, at (5, 6) and
    // (8, 7), and must be left alone; the other two stand in opposite corners of the footprint.
    for (const Case c : {Case{CellCentre({5, 6}), false}, Case{CellCentre({8, 7}), false}, Case{CellCentre({6, 6}), true},
                         Case{CellCentre({7, 7}), true}}) {
        HomeObjectWorld w;
        std::vector<Vector3> avatarMoves;
        WorldObjectServices::Current().avatarPosition = [&c]() -> std::optional<Vector3> { return c.standing; };
        WorldObjectServices::Current().moveTo = [&avatarMoves](Vector3 target) { avatarMoves.push_back(target); };
        engine::core::SceneObject& animalObject = w.world.table().Create("Goat", w.root);
        animalObject.SetActive(false);
        TestWalker& goat = animalObject.Add<TestWalker>();
        goat.at = c.standing;

        auto& building = w.Object("Barn", 1, 2, 2, at);
        building.StartEditing();
        // Putting the building back on its own cell is enough to clear the footprint. Whether it
        // moved plays no part.
        building.ApplyEditing(at, 0);
        ASSERT_EQ(avatarMoves.size(), c.moves ? 1u : 0u);
        ASSERT_EQ(goat.sent.size(), c.moves ? 1u : 0u) << "inactive animals count too";
        if (!c.moves) continue;
        const Vector2Int cell = client::MathUtils::Floor(GameSceneCellGrid::WorldToGrid(avatarMoves[0]));
        EXPECT_FALSE(building.OccupyGridRect().Contains(cell));
        const Vector2Int from = client::MathUtils::Floor(GameSceneCellGrid::WorldToGrid(c.standing));
        // Cells are counted along the axes, so a diagonal neighbour would be 2 away. From (6, 6)
        // that leaves (5, 6) or (6, 5), from (7, 7) it leaves (8, 7) or (7, 8).
        EXPECT_EQ(std::abs(cell.x - from.x) + std::abs(cell.y - from.y), 1) << "the closest free cell";
        EXPECT_NEAR(avatarMoves[0].x, CellCentre(cell).x, 1e-4f);
        EXPECT_NEAR(avatarMoves[0].z, CellCentre(cell).z, 1e-4f);
        // The avatar and the animal start on the same cell and get the same target: one being sent
        // there does not make the cell taken for the other.
        EXPECT_NEAR(goat.sent[0].x, avatarMoves[0].x, 1e-4f);
    }
}

TEST(PlayerEntityBehaviour, APurchaseInPlaceCancelledDeclinedOrRefusedLeavesTheObjectInactive) {
    struct Case {
        bool toolConfirms;
        std::int32_t cash;
        bool serverRefuses;
        bool bought;
        std::size_t requests;
    };
    // In order: the tool is cancelled, a cost of 5 cash ends the purchase after placement, the
    // server refuses, and the purchase succeeds. Only the last two, which cost nothing, get as far
    // as a request.
    for (const Case c : {Case{false, 0, false, false, 0}, Case{true, 5, false, false, 0}, Case{true, 0, true, false, 1},
                         Case{true, 0, false, true, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.toolConfirms << " " << c.cash << " " << c.serverRefuses);
        HomeObjectWorld w;
        auto& building = w.Object("Barn", 7, 2, 2, {}, false);
        building.Owner().SetActive(false);
        HomeObjectServices::Current().editEntityTool = [&c](PlayerEntityBehaviour&, bool regular, bool) {
            EXPECT_FALSE(regular) << "placement mode";
            // The tool answers at once with an already finished task. An empty result means
            // cancelled; otherwise it gives cell (9, 8) and rotation 1, which differ from the (3,
            // 3) passed to the purchase, so the request shows whose cell was used.
            return korv::Task<std::optional<EditEntityResult>>::FromResult(
                c.toolConfirms ? std::optional<EditEntityResult>(EditEntityResult{{9, 8}, 1}) : std::nullopt);
        };
        const std::vector<configs::ItemStack> cost =
            c.cash > 0 ? std::vector<configs::ItemStack>{configs::ItemStack::Cash(c.cash)} : std::vector<configs::ItemStack>{};
        korv::Task<bool> purchase = building.TryPurchaseFromShop(cost, nullptr, {3, 3}, false);
        w.Frames(2);
        const auto sent = w.Sent<modules::PlayerMap::InitEntityFromShop>();
        ASSERT_EQ(sent.size(), c.requests);
        if (c.requests == 1) {
            EXPECT_EQ(sent[0]->id, SceneId{7});
            EXPECT_EQ(sent[0]->x, 9);
            EXPECT_EQ(sent[0]->y, 8);
            EXPECT_EQ(sent[0]->r, 1);
            EXPECT_TRUE(building.controller()->locked());
            // An accepted purchase needs the object in the profile before the answer arrives,
            // because the code waiting for the answer goes on from that record. A refusal leaves
            // the profile as it was.
            if (!c.serverRefuses) w.Own(7, {9, 8}, 1);
            w.AnswerNext(c.serverRefuses);
        }
        bool bought = false;
        bool failed = false;
        try {
            // The outcomes reach the caller in two ways: a cancelled or declined purchase returns
            // `false`, while a server refusal is thrown out of the task. A caller has to handle
            // both.
            bought = w.world.Run(std::move(purchase));
        } catch (const std::exception&) {
            failed = true;
        }
        EXPECT_EQ(failed, c.serverRefuses);
        EXPECT_EQ(bought, c.bought);
        EXPECT_EQ(building.Owner().ActiveSelf(), c.bought);
        EXPECT_EQ(building.controller()->locks(), 0) << "every lock is released";
        EXPECT_FALSE(ScreenController::Instance()->locked());
    }
}

TEST(PlayerEntityBehaviour, ARefusedSaveReturnsTheObjectToItsRecordedCell) {
    HomeObjectWorld w;
    auto& building = w.Object("Barn", 1, 2, 2, {4, 4});
    building.StartEditing();
    building.setGridPosition({12, 12});
    // The request takes the cell at this moment, (12, 12), and stays unanswered while the next
    // line puts the building down there. The refusal therefore meets a building that already holds
    // locks on the new cell and must move them back.
    korv::Task<void> save = building.SavePosition();
    building.ApplyEditing(building.gridPosition(), 0);
    const auto sent = w.Sent<modules::PlayerMap::EditEntity>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->x, 12);
    EXPECT_EQ(sent[0]->y, 12);
    w.AnswerNext(true);
    EXPECT_THROW(w.world.Run(std::move(save)), std::exception);
    // The profile was never changed and still says (4, 4), so that record is what the building
    // returns to.
    EXPECT_EQ(building.gridPosition().x, 4);
    EXPECT_EQ(w.Locks(4, 4), 1);
    EXPECT_EQ(w.Locks(12, 12), 0);
}

TEST(PlayerEntityBehaviour, TheStartingPositionComesFromTheRecordAndWithoutOneStaysAuthored) {
    HomeObjectWorld w;
    auto& owned = w.Object("Barn", 1, 2, 2, {4, 5});
    // The arguments are filled with recognisable values because the method writes into them: a
    // record replaces position and rotation, and without one they must come back as they went in.
    Vector3 position{1, 2, 3};
    float rotation = 90;
    engine::core::SceneObject* plane = nullptr;
    owned.GetDefaultPosition(position, rotation, plane);
    const Vector3 cell = GameSceneCellGrid::GridToWorld({4, 5});
    EXPECT_NEAR(position.x, cell.x, 1e-4f);
    EXPECT_NEAR(position.z, cell.z, 1e-4f);
    EXPECT_EQ(rotation, 0);

    auto& authored = w.Object("Shed", 2, 1, 1, {}, false);
    position = {1, 2, 3};
    rotation = 90;
    authored.GetDefaultPosition(position, rotation, plane);
    EXPECT_EQ(position.x, 1);
    EXPECT_EQ(position.z, 3);
    EXPECT_EQ(rotation, 90);
    EXPECT_FALSE(authored.spawned()) << "an unowned object does not spawn";

    // The editor's placement takes the nearest cell.
    for (const auto& [at, cell] : std::vector<std::pair<engine::math::Vector2, Vector2Int>>{
             {{6.4f, 2.6f}, {6, 3}}, {{5.7f, 2.2f}, {6, 2}}, {{7.6f, 3.7f}, {8, 4}}}) {
        // Each axis is rounded, not cut off: (6.4, 2.6) gives cell (6, 3), where cutting off would
        // give (6, 2).
        owned.SetPosition(GameSceneCellGrid::GridToWorld(at), nullptr);
        EXPECT_EQ(owned.gridPosition().x, cell.x) << at.x;
        EXPECT_EQ(owned.gridPosition().y, cell.y) << at.y;
    }
    EXPECT_EQ(w.Locks(8, 4), 1) << "an object on the grid takes its locks along";
}

}  // namespace
}  // namespace tamrows::client::testing
