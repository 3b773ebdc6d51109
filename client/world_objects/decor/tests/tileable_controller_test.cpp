/*
 * Builds a tileable controller in a home test world and checks it through what it leaves behind:
 * segment objects, cell locks, navigation boxes and calls to replaceable service slots. Sixteen
 * shape templates carry their mask in both name and heading, so the entry a segment was copied
 * from can be read back from the copy. Each test stores positions first and then makes the
 * controller, because the stored segments are laid while it spawns. Later edits go through the
 * controller itself, and a frame is run before checks that depend on destroyed objects or
 * components being gone.
 */
#include "client/world_objects/decor/tileable_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene_home.h"
#include "client/world/world_controller.h"
#include "engine/physics/shapes.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/home/tests/support/home_object_world.h"
#include "client/world_objects/shop/shop_item.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/core/guid.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::client::testing {
namespace {

using engine::math::Vector2Int;

// Marks a shape template; counts every copy made of it.
class ShapeMark final : public engine::core::Component {
public:
    // Shared by every world in the process, so a test sets it to zero just before the edit it
    // wants to measure.
    static inline int made = 0;
    void OnCreated() override { ++made; }
};

// A home world with one tileable kind, sixteen shape templates ("Shape<mask>", inactive) and a
// controller of that kind built on demand.
class TileableWorld {
public:
    // Template n is named "Shape" plus n and turned by n * 10 degrees: mask 5 gives "Shape5" at 50
    // degrees. The index in `directions` must equal the mask, since the controller looks entries
    // up by it.
    TileableWorld() {
        engine::core::SceneObject& shapes = w.world.table().Create("Shapes");
        shapes.SetActive(false);
        for (int mask = 0; mask < kNeighbourShapes; ++mask) {
            engine::core::SceneObject& shape = w.world.table().Create("Shape" + std::to_string(mask), &shapes);
            shape.Add<ShapeMark>();
            directions.push_back({&shape, static_cast<float>(mask * 10)});
        }
        // The marks on the templates themselves are not copies, so they are dropped from the
        // count.
        ShapeMark::made = 0;
    }
    // The positions stored for the kind.
    void Lay(const std::vector<Vector2Int>& cells) {
        // Replaces whatever was stored for the kind. Call it before Make: a controller that has
        // already spawned does not read the positions again.
        auto data = std::make_shared<modules::PlayerMapTileableData>();
        for (const Vector2Int cell : cells) data->positions.push_back(modules::PlayerMapTileableData::Pack(cell.x, cell.y));
        w.map.tileables.Set(kind, data);
    }
    // A controller of the kind, attached as a service object of the home scene.
    TileableController& Make(bool blocks, std::int32_t size = 2) {
        // The fields are filled in before Attach, because attaching and spawning read the kind,
        // the shapes, the size and the blocking flag. After the frame the stored segments are
        // expected to stand.
        EntityController& entity = w.Entity("Path controller", 0);
        TileableController& controller = entity.Owner().Add<TileableController>();
        controller.tileable = kind;
        controller.directions = directions;
        controller.size = size;
        controller.pathBlocking = blocks;
        entity.Attach(*w.home);
        entity.Owner().SetActive(true);
        w.Frames(1);
        return controller;
    }
    // The mask a segment shows (from the name of the template it was copied from); -1 without one.
    static int Shown(const TileableController& controller, Vector2Int cell) {
        const engine::core::SceneObject* view = controller.GetTileableView(cell);
        if (view == nullptr) return -1;
        // Skips the five letters of "Shape", so "Shape15" reads as 15. This relies on a copy
        // keeping its template's name.
        return std::stoi(view->name.substr(5));
    }

    HomeObjectWorld w;
    std::shared_ptr<configs::TileableData> kind = configs::testing::MakeItem<configs::TileableData>(0x4001, "Path");
    std::vector<TileableDirection> directions;
};

TEST(TileableController, EachSegmentShowsTheMaskOfItsNeighboursExactlyOneSegmentAway) {
    struct Case {
        const char* name;
        std::vector<Vector2Int> laid;
        std::map<std::pair<int, int>, int> masks;
    };
    // The bits are 1 for +x, 2 for +y, 4 for -x and 8 for -y, each looked up two cells away. In
    // the row of three, the middle (6,4) sees (8,4) and (4,4), giving 1 + 4 = 5. In the cross, the
    // centre sees all four arms, giving 15, while the arm (8,6) sees only the centre on its -x
    // side, giving 4. (7,4) is three cells from (4,4) and (4,3) only one, so neither counts.
    const Case cases[] = {
        {"a lone segment", {{4, 4}}, {{{4, 4}, 0}}},
        {"a pair along x", {{4, 4}, {6, 4}}, {{{4, 4}, 1}, {{6, 4}, 4}}},
        {"a row of three", {{4, 4}, {6, 4}, {8, 4}}, {{{4, 4}, 1}, {{6, 4}, 5}, {{8, 4}, 4}}},
        {"a pair along y", {{4, 4}, {4, 6}}, {{{4, 4}, 2}, {{4, 6}, 8}}},
        {"a cross", {{6, 6}, {8, 6}, {6, 8}, {4, 6}, {6, 4}}, {{{6, 6}, 15}, {{8, 6}, 4}, {{6, 8}, 8}, {{4, 6}, 1}, {{6, 4}, 2}}},
        {"other distances and diagonals do not count", {{4, 4}, {7, 4}, {6, 6}, {4, 3}}, {{{4, 4}, 0}, {{7, 4}, 0}, {{6, 6}, 0}}},
        {"stored negative cells decode", {{-4, -6}, {-2, -6}}, {{{-4, -6}, 1}, {{-2, -6}, 4}}},
        {"a duplicate position lays one segment", {{4, 4}, {4, 4}}, {{{4, 4}, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileableWorld t;
        t.Lay(c.laid);
        TileableController& controller = t.Make(false);
        for (const auto& [cell, mask] : c.masks) {
            const Vector2Int at{cell.first, cell.second};
            EXPECT_EQ(TileableWorld::Shown(controller, at), mask) << at.x << "," << at.y;
            EXPECT_EQ(controller.GetTileableMask(at), mask);
            const engine::core::SceneObject* view = controller.GetTileableView(at);
            ASSERT_NE(view, nullptr);
            EXPECT_NEAR(view->Rotation().ToEuler().y, static_cast<float>(mask * 10), 1e-3f) << "the heading comes from the entry";
        }
    }
    // The shape alone cannot reveal a double lay, because a second pass would show the same mask;
    // the lock count can.
    TileableWorld t;
    t.Lay({{4, 4}, {4, 4}});
    t.Make(false);
    EXPECT_EQ(t.w.Locks(4, 4), 1) << "a duplicate position locks its cells once";
}

TEST(TileableController, AddingAndRemovingReshapesTheNeighboursAndRebuildsAtMostFiveSegments) {
    TileableWorld t;
    t.Lay({{4, 4}});
    TileableController& controller = t.Make(false);
    EntityController* entity = controller.controller();
    ASSERT_EQ(TileableWorld::Shown(controller, {4, 4}), 0);

    // The new segment finds (4,4) on its -x side and shows 4, while (4,4) must be redrawn from 0
    // to 1. Adding (8,4) then turns the middle into 1 + 4 = 5.
    EXPECT_TRUE(controller.AddTileable({6, 4}));
    EXPECT_EQ(TileableWorld::Shown(controller, {4, 4}), 1);
    EXPECT_EQ(TileableWorld::Shown(controller, {6, 4}), 4);
    EXPECT_TRUE(controller.AddTileable({8, 4}));
    EXPECT_EQ(TileableWorld::Shown(controller, {6, 4}), 5);
    // A segment of size 2 keyed by (8,4) covers x 8 to 9 and y 4 to 5.
    for (const Vector2Int cell : {Vector2Int{8, 4}, Vector2Int{9, 4}, Vector2Int{8, 5}, Vector2Int{9, 5}}) {
        EXPECT_EQ(t.w.Locks(cell.x, cell.y), 1);
        EXPECT_EQ(t.w.Occupant(cell.x, cell.y), entity) << "the controller's entity holds the segment's cells";
    }

    // Refused edits change nothing.
    engine::core::SceneObject* middle = controller.GetTileableView({6, 4});
    // Getting the same object back shows that the refused add did not even rebuild the shape, and
    // the lock count shows that the cells were not taken twice.
    EXPECT_FALSE(controller.AddTileable({6, 4}));
    EXPECT_FALSE(controller.RemoveTileable({12, 12}));
    EXPECT_EQ(controller.GetTileableView({6, 4}), middle);
    EXPECT_EQ(t.w.Locks(6, 4), 1);
    EXPECT_EQ(controller.remainingCount(), 3);

    // The two remaining segments are four cells apart, twice the neighbour distance, so both fall
    // back to mask 0. (6,4) and (7,5) are opposite corners of the freed square.
    EXPECT_TRUE(controller.RemoveTileable({6, 4}));
    EXPECT_EQ(TileableWorld::Shown(controller, {4, 4}), 0);
    EXPECT_EQ(TileableWorld::Shown(controller, {8, 4}), 0);
    EXPECT_EQ(t.w.Locks(6, 4), 0);
    EXPECT_EQ(t.w.Locks(7, 5), 0);
    EXPECT_EQ(controller.remainingCount(), 2);

    // A segment with four neighbours and others farther away: one change copies five shapes.
    for (const Vector2Int cell : {Vector2Int{12, 10}, Vector2Int{10, 12}, Vector2Int{14, 12}, Vector2Int{12, 14}, Vector2Int{16, 16}}) {
        ASSERT_TRUE(controller.AddTileable(cell));
    }
    // The four segments around (12,12) stand and the counter starts afresh. Adding the centre
    // copies its own shape plus four redrawn neighbours, 5 in all; removing it redraws just the
    // neighbours, 4. (16,16) and the earlier segments at (4,4) and (8,4) must not add to either
    // count.
    ShapeMark::made = 0;
    ASSERT_TRUE(controller.AddTileable({12, 12}));
    EXPECT_EQ(ShapeMark::made, 5);
    EXPECT_EQ(TileableWorld::Shown(controller, {12, 12}), 15);
    ShapeMark::made = 0;
    ASSERT_TRUE(controller.RemoveTileable({12, 12}));
    EXPECT_EQ(ShapeMark::made, 4);
    // Children are counted after a frame so that the replaced shapes have left the tree. Seven
    // segments remain here: two from the first part and five from the second.
    t.w.Frames(1);
    EXPECT_EQ(static_cast<int>(controller.Owner().Children().size()), controller.remainingCount()) << "replaced shapes are destroyed";
}

TEST(TileableController, APathWalksTheAvatarOnTapAndMakesNoBoxesAFenceRunIgnoresTapsAndRebuildsBoxesOnFinish) {
    // The fence starts with two boxes, still has two after a third segment is added, and reaches
    // three only on finish. The path has none throughout but answers the tap with one walk.
    struct Case {
        bool blocks;
        int walks;
        std::size_t boxesAtSpawn, boxesAfterAdd, boxesAfterFinish;
    };
    for (const Case c : {Case{false, 1, 0, 0, 0}, Case{true, 0, 2, 2, 3}}) {
        SCOPED_TRACE(c.blocks ? "fence" : "path");
        TileableWorld t;
        GameSceneNavigation& navigation = t.w.root->Add<GameSceneNavigation>();
        int walks = 0;
        WorldObjectServices::Current().moveToPointer = [&walks] { ++walks; };
        t.Lay({{2, 2}, {4, 2}});
        TileableController& controller = t.Make(c.blocks);
        EXPECT_EQ(controller.blocksPath(), c.blocks);
        // A path never creates the list, so a null list counts as zero boxes.
        const auto boxes = [&controller] {
            return controller.navigationBlockList() ? controller.navigationBlockList()->size() : std::size_t{0};
        };
        EXPECT_EQ(boxes(), c.boxesAtSpawn);
        engine::ui::PointerData pointer;
        controller.Tap(&pointer);
        EXPECT_EQ(walks, c.walks);
        ASSERT_TRUE(controller.AddTileable({6, 2}));
        EXPECT_EQ(boxes(), c.boxesAfterAdd) << "boxes are not rebuilt per segment";
        // The templates carry no renderer group, so the first call has to add one. The second call
        // finds it on the segment and must not add another.
        RendererGroup* highlight = controller.GetSingleSegmentRendererGroup({6, 2});
        ASSERT_NE(highlight, nullptr);
        EXPECT_EQ(controller.GetSingleSegmentRendererGroup({6, 2}), highlight) << "one group per segment";
        EXPECT_EQ(controller.GetSingleSegmentRendererGroup({9, 9}), nullptr);
        controller.FinishEditing();
        t.w.Frames(1);
        EXPECT_EQ(boxes(), c.boxesAfterFinish);
        EXPECT_EQ(controller.GetTileableView({6, 2})->Get<RendererGroup>(), nullptr) << "the added highlight is removed";
        if (c.blocks) {
            // Boxes follow the segment order, x before y, so the last one belongs to (6,2). Its
            // centre lies one cell further on each axis, at grid point (7,3). The controller asks
            // for a side of two cells; the extra 0.2 comes from CreateRectangle.
            const engine::nav::BuildSource& box = controller.navigationBlockList()->back();
            EXPECT_NEAR(box.size.x, 2 * GameSceneCellGrid::GRID_CELL_SIZE + 0.2f, 1e-4f);
            EXPECT_NEAR(box.size.z, 2 * GameSceneCellGrid::GRID_CELL_SIZE + 0.2f, 1e-4f);
            const engine::math::Vector3 centre = GameSceneCellGrid::GridToWorld({7, 3});
            EXPECT_NEAR(box.placement.MapPoint({0, 0, 0}).x, centre.x, 1e-4f);
            EXPECT_NEAR(box.placement.MapPoint({0, 0, 0}).z, centre.z, 1e-4f);
        }
        (void)navigation;
    }
}

TEST(TileableController, ALongTapOnASegmentOpensTheEditingToolAtThatSegmentWithoutPurchase) {
    TileableWorld t;
    // The colliders go onto the templates before Make, because segments are copied from them at
    // spawn and the ray needs something to hit.
    for (const TileableDirection& direction : t.directions) direction.blueprint->Add<engine::physics::SolidBox>();
    t.Lay({{2, 2}, {6, 2}, {10, 2}});
    TileableController& controller = t.Make(true);
    std::vector<std::pair<Vector2Int, bool>> opened;
    HomeObjectServices::Current().editTileableTool = [&opened](TileableController&, Vector2Int cell, bool purchase) {
        opened.emplace_back(cell, purchase);
        return korv::Task<void>::Completed();
    };
    // Projects a world point to the screen, so that the controller's own screen-to-ray step leads
    // back to that point.
    const auto pointerAt = [&t](engine::math::Vector3 world) {
        engine::ui::PointerData pointer;
        const engine::math::Vector3 screen = t.w.world.controller->WorldToScreen(world);
        pointer.position = {screen.x, screen.y};
        return pointer;
    };
    // Aims at the centre of the middle segment, which is neither first nor last in the map, so a
    // lookup that simply took an end entry would not pass.
    engine::ui::PointerData onSegment = pointerAt(GameSceneCellGrid::GridToWorld({7, 3}));
    Vector2Int hit;
    ASSERT_TRUE(controller.GetTileableSegmentHit(onSegment, hit));
    EXPECT_EQ(hit, (Vector2Int{6, 2}));
    controller.LongTap(&onSegment);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, (Vector2Int{6, 2}));
    EXPECT_FALSE(opened[0].second);

    // This point lies off all three segments. `hit` still holds (6,2) from before, so reading
    // (0,0) shows that a miss resets the output.
    engine::ui::PointerData between = pointerAt(GameSceneCellGrid::GridToWorld({18, 16}));
    EXPECT_FALSE(controller.GetTileableSegmentHit(between, hit));
    EXPECT_EQ(hit, (Vector2Int{0, 0}));
    controller.LongTap(&between);
    EXPECT_EQ(opened.size(), 1u) << "a long tap off the segments opens nothing";
}

TEST(TileableController, TheHomeScenesControllerTaskYieldsTheControllerWithTheStoredSegments) {
    constexpr const char* kView = "5a1b2c3d4e5f40718293a4b5c6d7e8a1";
    TileableWorld t;
    t.kind->mainView.assetGuid = korv::Guid::Parse(kView);
    // Loads the kind beside the home scene so that its id can be resolved when the controller
    // attaches.
    t.w.world.configs->Reload({t.w.world.home, t.kind});
    t.Lay({{2, 2}, {2, 4}});
    // The view names its kind by id, as a scene file does.
    engine::core::SceneObject& templ = t.w.world.table().Create("Path view");
    templ.SetActive(false);
    templ.Add<EntityController>();
    TileableController& authored = templ.Add<TileableController>();
    authored.tileableId = t.kind->itemId;
    authored.directions = t.directions;
    // Answers every asset request with the template. The pointer is built on an empty owner, so it
    // refers to the object without owning it; the world's table keeps it alive.
    AssetLoading::SetLoader([&templ](const korv::Guid&, std::type_index, bool) {
        return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), &templ));
    });
    // Both requests are made before either is run, so the second has to end at the controller of
    // the first instead of spawning its own.
    korv::Task<engine::core::ObjectRef<TileableController>> first = TileableController::Of(*t.w.home, t.kind);
    korv::Task<engine::core::ObjectRef<TileableController>> second = TileableController::Of(*t.w.home, t.kind);
    TileableController* controller = t.w.world.Run(std::move(first)).Get();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(t.w.world.Run(std::move(second)).Get(), controller) << "one controller per kind";
    // The authored controller is only the template. The spawned one is a copy that got its kind id
    // and shapes through the copy constructor.
    EXPECT_NE(controller, &authored);
    EXPECT_EQ(controller->tileable, t.kind);
    EXPECT_EQ(controller->remainingCount(), 2);
    // (2,4) lies on the +y side of (2,2), which gives 2, and sees it back on its -y side, which
    // gives 8.
    EXPECT_EQ(TileableWorld::Shown(*controller, {2, 2}), 2);
    EXPECT_EQ(TileableWorld::Shown(*controller, {2, 4}), 8);

    // The shop's entry opens the editing tool on that controller, buying.
    TileableController* opened = nullptr;
    // Starts as false, the value a long tap passes, so only the shop's call can turn it true.
    bool purchase = false;
    HomeObjectServices::Current().editTileableTool = [&](TileableController& on, Vector2Int, bool buying) {
        opened = &on;
        purchase = buying;
        return korv::Task<void>::Completed();
    };
    const auto entry = std::make_shared<ShopItemTileable>(t.kind);
    t.w.world.Run(entry->BeginPurchase(*t.w.home, {}, false));
    EXPECT_EQ(opened, controller);
    EXPECT_TRUE(purchase);
    EXPECT_EQ(entry->current(), 2) << "the laid segments";
    // The loader is global and refers to a template that goes away with this test's world, so it
    // is cleared before the test ends.
    AssetLoading::SetLoader({});
}

}  // namespace
}  // namespace tamrows::client::testing
