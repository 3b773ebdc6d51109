/*
 * Tests the fog over rooms at three levels: the byte grid that stores it, the mesh and shader
 * values one room derives from that grid, and the draws the rooms component sends while a cloud
 * group opens. The last three tests use RoomWorld, a scene with one room standing over cloud 7.
 * They adjust the room's grid, attach the rooms, run frames, then read the fog draws of the last
 * frame from the host's record. Whether cloud 7 is unlocked before or after attaching decides if
 * the room starts clear or fades.
 */
#include "client/world/game_scene_rooms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/world/clouds/client_cloud.h"
#include "client/world/clouds/tests/support/cloud_world.h"
#include "client/world/room_cloud_grid.h"
#include "engine/host/frame_record.h"
#include "engine/render/shader.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"

namespace tamrows::client {
namespace {

using engine::math::Vector2Int;
using testing::CloudWorld;
using testing::ConnectedGrid;

// Builds the grid without calling Validate, so a test can pass data whose length does not fit the
// bounds.
RoomCloudGrid Grid(Vector2Int min, Vector2Int max, std::vector<std::uint8_t> data) {
    RoomCloudGrid grid;
    grid.min = min;
    grid.max = max;
    grid.data = std::move(data);
    return grid;
}

TEST(RoomCloudGrid, ReadsByColumnZeroOutsideAndClampsReferencesToTheEdge) {
    // x from -1 to 1, y from 0 to 1: cell (x, y) at (x + 1) × 2 + y.
    RoomCloudGrid grid = Grid({-1, 0}, {1, 1}, {10, 11, 20, 21, 30, 31});
    EXPECT_EQ(grid.xStride(), 3);
    EXPECT_EQ(grid.yStride(), 2);
    EXPECT_EQ(grid.size(), 6);
    struct Case {
        Vector2Int point;
        std::uint8_t cell;
        std::uint8_t clamped;
    };
    // The first three points lie inside, so both reads agree. The others read 0 through the index,
    // while GetRef moves the point to the nearest cell: (2, 0) to (1, 0) at (1 + 1) × 2 + 0 = 4,
    // which holds 30; (-5, 7) to (-1, 1) at 1, which holds 11; (0, -1) to (0, 0) at 2, which holds
    // 20.
    const Case cases[] = {{{-1, 0}, 10, 10}, {{0, 1}, 21, 21}, {{1, 1}, 31, 31},
                          {{2, 0}, 0, 30}, {{-5, 7}, 0, 11}, {{0, -1}, 0, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
        EXPECT_EQ(grid[c.point], c.cell);
        EXPECT_EQ(grid.GetRef(c.point), c.clamped);
    }
    // Both expected sizes equal the largest absolute coordinate in the bounds: 1 for -1..1 by
    // 0..1, and 4 for -4..1 by 0..3. The second grid has no data, so its size comes from the
    // bounds alone.
    EXPECT_FLOAT_EQ(grid.GetWorldSize(), 1);
    EXPECT_FLOAT_EQ(Grid({-4, 0}, {1, 3}, {}).GetWorldSize(), 4);
}

TEST(RoomCloudGrid, DataOfAnotherLengthAndBrokenBoundsAreMadeSafe) {
    struct Case {
        const char* name;
        RoomCloudGrid grid;
        std::size_t validated;
    };
    // The last case spans the whole int32 range, 2^32 columns, a count that int32 cannot hold. Its
    // lower bound is a subtraction because the literal 2147483648 does not fit in an int.
    const Case cases[] = {
        {"a short data grows, its bytes keeping their places", Grid({0, 0}, {1, 1}, {7, 8}), 4},
        {"a long data is cut", Grid({0, 0}, {0, 1}, {7, 8, 9}), 2},
        {"reversed bounds: an empty grid", Grid({2, 0}, {1, 1}, {7, 8}), 0},
        {"bounds over the cell limit: an empty grid", Grid({-2147483647 - 1, 0}, {2147483647, 0}, {7}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Validate changes the grid, so it runs on a copy and c.grid keeps the original bytes for
        // the comparison.
        RoomCloudGrid grid = c.grid;
        // This read comes before Validate: in the first case (1, 1) is cell 1 × 2 + 1 = 3 of a
        // vector that holds two bytes.
        EXPECT_EQ(grid(1, 1), 0) << "reads past the data are 0";
        grid.Validate();
        ASSERT_EQ(grid.data.size(), c.validated);
        // The shorter length bounds the loop, so it covers the bytes that outlast both growing (2
        // of 4) and cutting (2 of 3).
        for (std::size_t i = 0; i < std::min(grid.data.size(), c.grid.data.size()); ++i) EXPECT_EQ(grid.data[i], c.grid.data[i]);
        grid.GetRef({0, 0}) = 5;  // an empty grid hands out a scratch byte
    }
}

TEST(RoomCloudGrid, TheAuthoringHelpersFindHandPaintedCellsAndCopyTheOverlap) {
    // x from 0 to 2, y from 0 to 1; hand-painted cells at (1, 0) and (2, 1).
    const RoomCloudGrid grid = Grid({0, 0}, {2, 1}, {0x10, 0x11, 0x92, 0x13, 0x14, 0xA5});
    struct Case {
        Vector2Int bmin, bmax, expectedMin, expectedMax;
    };
    // GetManualDrawRect widens the rectangle it is given and does not shrink it. Starting from the
    // reversed corners (5, 5) and (-5, -5) yields the painted cells' exact bounds, (1, 0) to (2,
    // 1). In the second case the minimum (0, -3) already lies lower and stays, while the maximum
    // grows from (1, 0) to (2, 1).
    const Case cases[] = {{{5, 5}, {-5, -5}, {1, 0}, {2, 1}}, {{0, -3}, {1, 0}, {0, -3}, {2, 1}}, {{1, 0}, {9, 9}, {1, 0}, {9, 9}}};
    for (const Case& c : cases) {
        Vector2Int bmin = c.bmin, bmax = c.bmax;
        grid.GetManualDrawRect(bmin, bmax);
        EXPECT_EQ(bmin, c.expectedMin);
        EXPECT_EQ(bmax, c.expectedMax);
    }
    Vector2Int untouchedMin{3, 3}, untouchedMax{4, 4};
    // 0x7F is the largest byte with a clear top bit; the painted cells above, 0x92 and 0xA5, have
    // that bit set. Without such a cell the corner stays as it was passed in.
    Grid({0, 0}, {1, 0}, {0x10, 0x7F}).GetManualDrawRect(untouchedMin, untouchedMax);
    EXPECT_EQ(untouchedMin, (Vector2Int{3, 3})) << "no hand-painted cell";

    // The target overlaps columns 1 and 2 and row 1 only; its short data is validated first.
    RoomCloudGrid target = Grid({1, 1}, {3, 2}, {});
    grid.CopyDataTo(target);
    ASSERT_EQ(target.data.size(), 6u);
    // The target stores cell (x, y) at (x - 1) × 2 + (y - 1). Source cell (1, 1), 0x13, therefore
    // lands at 0 and source cell (2, 1), 0xA5, at 2. Column 3 and row 2 have no source cell and
    // keep the zeros from validation.
    EXPECT_EQ(target.data, (std::vector<std::uint8_t>{0x13, 0, 0xA5, 0, 0, 0}));
}

TEST(GameSceneRoom, TheFogMeshTakesTheDistanceAlphaAndOnlyCellsNextToFogGetTriangles) {
    testing::World world;
    engine::core::SceneObject& object = world.table().Create("Hall");
    GameSceneRoom& room = object.Add<GameSceneRoom>();
    // x 0..2, y 0..1: only cell (0, 0) has fog (0x20: distance 1); 0x10 is distance 0; a
    // hand-painted 0xA0 is distance 1 without noise.
    room.clouds = Grid({0, 0}, {2, 1}, {0x20, 0x10, 0x10, 0x10, 0x10, 0x90});
    room.smoothNoise = 0;
    room.smoothDist = 2;
    room.GenerateRoomCloudMesh();
    const engine::render::Mesh* mesh = room.roomClouds();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "Room_Cloud_Hall");
    ASSERT_EQ(mesh->VertexCount(), 6u);
    // The expected byte goes through the same conversion as the mesh colour, because 0.5 × 255 =
    // 127.5 lies between two bytes and the test should not fix the rounding.
    EXPECT_EQ(mesh->Colors()[0].a, engine::math::Color32::From({1, 1, 1, 0.5f}).a)
        << "A grid cell value 0x20 gives 1.0, which with smoothNoise 0 and smoothDist 2 is alpha 0.5.";
    EXPECT_EQ(mesh->Colors()[1].a, 0) << "A grid cell value 0x10 gives distance 0 (no fog)";
    // Vertex 5 is cell (2, 1), whose 0x90 is hand-painted but has distance 0, so painting a cell
    // does not by itself give it fog.
    EXPECT_EQ(mesh->Colors()[5].a, 0);
    // Vertices keep the order of the grid's bytes: cell (1, 1) is vertex 1 × 2 + 1 = 3.
    EXPECT_EQ(mesh->Positions()[3], (engine::math::Vector3{1, 1, 0}));
    EXPECT_EQ(mesh->Uv(0)[3].x, 2.0f);
    EXPECT_EQ(mesh->Uv(0)[3].y, 0.0f);
    // Three columns of two vertices form two quads. The quad over columns 0 and 1 touches cell (0,
    // 0) and gives two triangles, 6 indices; the corners of the other quad have distance 0, so it
    // is left out.
    ASSERT_EQ(mesh->IndexCount(0), 6u) << "only the quad touching the fogged cell";

    // With noise, hand-painted cells keep their value.
    room.clouds = Grid({0, 0}, {1, 1}, {0xA0, 0xA0, 0xA0, 0xA0});
    room.smoothNoise = 5;
    room.noiseScale = 0.37f;
    // Set by hand so that the check after the call shows that building the mesh clears it.
    room.rebuildRequired = true;
    room.GenerateRoomCloudMesh();
    EXPECT_FALSE(room.rebuildRequired);
    for (const auto& c : room.roomClouds()->Colors()) EXPECT_EQ(c.a, engine::math::Color32::From({1, 1, 1, 0.5f}).a);
}

TEST(GameSceneRoom, PropertiesBelowFullOpacityNeverDivideByZero) {
    testing::World world;
    GameSceneRoom& room = world.table().Create("Room").Add<GameSceneRoom>();
    struct Case {
        float size, opacity;
        engine::math::Vector4 expected;
    };
    // The components are the opacity and 1 - (1 - opacity) / size, then two zeros. Size 2 at
    // opacity 0.5 gives 1 - 0.5 / 2 = 0.75, and size 4 at opacity 0 gives 1 - 1 / 4 = 0.75. Size 0
    // takes 1 instead of the division.
    const Case cases[] = {{2, 0.5f, {0.5f, 0.75f, 0, 0}}, {0, 0.5f, {0.5f, 1, 0, 0}}, {4, 0, {0, 0.75f, 0, 0}}};
    for (const Case& c : cases) {
        room.size = c.size;
        room.opacity = c.opacity;
        EXPECT_EQ(room.Properties(), c.expected) << c.size << " " << c.opacity;
    }
}

TEST(GameSceneRoom, ContainsPointTestsTheFlatPointRelativeToTheRoom) {
    testing::World world;
    GameSceneRoom& room = world.table().Create("Room").Add<GameSceneRoom>();
    room.Owner().SetPosition({10, 1, 20});
    // The corners are offsets from the room's position, so this square covers x from 8 to 12 and z
    // from 18 to 22 at the room's own height, 1.
    room.corners = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    const float rise = std::sqrt(3.0f);
    struct Case {
        engine::math::Vector3 point;
        bool inside;
    };
    // Heights count as the view sees them: one unit up is √3 units nearer along z.
    const Case cases[] = {{{10, 1, 20}, true},          {{11.5f, 1, 18.5f}, true}, {{13, 1, 20}, false},
                          {{10, 2, 20 + rise}, true},   {{10, 2, 20}, true},       {{10, 3, 20}, false},
                          {{10, 1 + 1, 23 + rise}, false}};
    // The tested offset along z is z - 20 - (y - 1) × √3. For (10, 2, 20) it is about -1.73, still
    // within -2, but for (10, 3, 20) it is about -3.46 and falls outside. The last point comes to
    // exactly 3 and is outside too.
    for (const Case& c : cases) {
        EXPECT_EQ(room.ContainsPoint(c.point), c.inside) << c.point.x << ", " << c.point.y << ", " << c.point.z;
    }
    room.corners = {{-2, -2}, {2, -2}};
    EXPECT_FALSE(room.ContainsPoint({10, 1, 20})) << "two corners contain nothing";
}

// The cloud world with a rooms component holding one room over cloud 7 and, when `inTest`, the
// player in the room-clouds A/B test.
class RoomWorld : public CloudWorld {
public:
    // Fills the configs and creates ABTestsData before the scene is activated, so the scene starts
    // with the player's test group already decided.
    explicit RoomWorld(bool inTest) {
        shader.name = "Fog";
        shader.passes.push_back({"SRPDefaultUnlit", {}, engine::render::BlendMode::Alpha});
        std::vector<std::shared_ptr<korv::GameItemBase>> items{home, lagoon};
        if (inTest) {
            auto test = configs::testing::MakeItem<configs::ABTestRoomClouds>(0x10, "rooms");
            // The selector names group 1 outright, so the player's group does not depend on a
            // draw.
            test->selector.algorithm = ABTestGroupSelector::Algorithm::FinalFixedGroup;
            test->selector.fixedGroup = 1;
            items.push_back(test);
        }
        configs->Reload(items);
        System<configs::ABTestsData>::CreateSystem();
        // The callback sets `rooms` and `room`, so it has to run within Activate: the line after
        // the call already uses `room`.
        Activate(ConnectedGrid(9, 3), {.view = false, .unlocked = {0}, .build = [this](engine::core::SceneObject& root, GameScene& s) {
                                           engine::core::SceneObject& holder = table().Create("Rooms", &root);
                                           rooms = &holder.Add<GameSceneRooms>();
                                           engine::core::SceneObject& hall = table().Create("Hall", &holder);
                                           room = &hall.Add<GameSceneRoom>();
                                           // FogDraws finds the room's draws by this material
                                           // name, so the two must stay equal.
                                           room->fogMaterial.material = std::make_shared<engine::render::Material>(&shader, "Fog");
                                           // Bounds of -2 to 2 on both axes make 5 × 5 = 25 cells
                                           // and a room size of 2.
                                           room->clouds = Grid({-2, -2}, {2, 2}, std::vector<std::uint8_t>(25, 0x40));
                                           s.rooms = rooms;
                                       }});
        room->Owner().SetPosition(cloud(7).worldPosition);
    }
    // Puts back the two plain items and creates ABTestsData again, so the room-clouds test does
    // not carry over into the next world.
    ~RoomWorld() {
        configs->Reload({home, lagoon});
        System<configs::ABTestsData>::CreateSystem();
    }
    // Attaches the rooms again now that the room stands over its cloud.
    void Attach() {
        rooms->Attach(*scene);
        // Brings the camera over the room, whose fog the tests then look for among the frame's
        // draws.
        controller->cameraController.WarpTo(room->Owner().Position(), 5, {0, 0});
    }
    // The "_Properties" of each fog draw of the last frame (none: drawn without a block).
    std::vector<std::optional<engine::math::Vector4>> FogDraws() {
        std::vector<std::optional<engine::math::Vector4>> drawn;
        // Each fog draw adds one entry, with or without a block, so the length of the result is
        // the number of fog draws.
        for (const auto& d : host().LastRecord().draws) {
            if (d.kind != "draw" || d.material != "Fog") continue;
            const engine::host::RecordedProperty* p = d.Property("_Properties");
            drawn.push_back(p != nullptr ? std::optional<engine::math::Vector4>({p->numbers[0], p->numbers[1], p->numbers[2], p->numbers[3]})
                                         : std::nullopt);
        }
        return drawn;
    }

    // The fog material is given this shader's address, so the shader is a member and not a local
    // of the constructor.
    engine::render::Shader shader;
    // Both pointers refer to components of scene objects and own nothing.
    GameSceneRooms* rooms = nullptr;
    GameSceneRoom* room = nullptr;
};

TEST(GameSceneRooms, AnOpenedRoomFadesOutInOneSecondAndIsThenSkipped) {
    struct Case {
        const char* name;
        // The room's grid; none keeps the 5 × 5 one (size 2).
        std::optional<RoomCloudGrid> grid;
        float size;
    };
    const Case cases[] = {
        {"a room of size 2", std::nullopt, 2},
        {"a room of size 0 sends 1 as the second component instead of dividing by 0", Grid({0, 0}, {0, 0}, {0x40}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomWorld w(true);
        // The grid has to be in place before Attach, after which the room's size is compared with
        // the one expected from it.
        if (c.grid) w.room->clouds = *c.grid;
        w.Attach();
        EXPECT_TRUE(w.scene->hasRooms);
        EXPECT_EQ(w.room->attachedCloud, &w.cloud(7));
        EXPECT_EQ(w.room->opacity, 1);
        EXPECT_FLOAT_EQ(w.room->size, c.size);
        w.Frames(1);
        ASSERT_EQ(w.FogDraws().size(), 1u);
        EXPECT_FALSE(w.FogDraws()[0].has_value()) << "at full opacity no block";

        w.Unlock({7});
        ASSERT_TRUE(w.cloud(7).accessible);
        // 30 frames of 1/60 s are half of the one-second fade, so the opacity is near 0.5.
        w.Frames(30, 1.0f / 60);
        ASSERT_EQ(w.FogDraws().size(), 1u);
        ASSERT_TRUE(w.FogDraws()[0].has_value());
        const engine::math::Vector4 half = *w.FogDraws()[0];
        EXPECT_NEAR(half.x, 0.5f, 1e-3f);
        // The expected value is computed from the recorded opacity instead of 0.5, so the
        // frame-time error allowed above does not enter and the tolerance can be tighter. For size
        // 2 it is about 1 - 0.5 / 2 = 0.75.
        EXPECT_NEAR(half.y, c.size != 0 ? 1 - (1 - half.x) / c.size : 1.0f, 1e-6f);
        EXPECT_EQ(half.z, 0);
        EXPECT_EQ(half.w, 0);
        // This makes 61 frames in all, one more than a second needs, so rounding in the summed
        // frame times cannot leave a remainder. The opacity must then be exactly 0, not below it.
        w.Frames(31, 1.0f / 60);
        EXPECT_EQ(w.room->opacity, 0);
        EXPECT_TRUE(w.FogDraws().empty());
        w.Frames(2);
        EXPECT_TRUE(w.FogDraws().empty()) << "a faded room is not drawn again";
    }
}

TEST(GameSceneRooms, OutsideTheTestNothingIsDrawnButRoomsStayAttached) {
    RoomWorld w(false);
    w.Attach();
    EXPECT_FALSE(w.scene->hasRooms);
    // Outside the test the component is switched off, yet attaching still links the room to its
    // cloud.
    EXPECT_FALSE(w.rooms->enabled());
    EXPECT_EQ(w.room->attachedCloud, &w.cloud(7));
    w.Frames(3);
    EXPECT_TRUE(w.FogDraws().empty());
}

TEST(GameSceneRooms, ARoomOverAnOpenGroupStartsClearAndAGridOfAnotherLengthIsValidatedOnAttach) {
    RoomWorld w(true);
    // Leaves 7 of the 25 bytes the bounds call for; Attach has to bring the data back to 25.
    w.room->clouds.data.resize(7);
    // Unlocking comes before Attach here, so the room starts at opacity 0 without a fade. In the
    // fade test the order is the other way round.
    w.Unlock({7});
    w.Attach();
    EXPECT_EQ(w.room->opacity, 0);
    EXPECT_EQ(w.room->clouds.data.size(), 25u);
    w.Frames(2);
    EXPECT_TRUE(w.FogDraws().empty());
}

}  // namespace
}  // namespace tamrows::client
