/*
 * Checks that a fence piece picks its shape from the fences around it and that spawning,
 * despawning or moving a piece keeps the shapes right. Each test builds a FenceWorld, places
 * pieces through Piece, and reads back the direction mask, the shape object and its name. The
 * order of placement matters, because a later piece must also reshape the ones already standing.
 * Pieces share one list of shape templates, indexed by mask, while each piece shows its own
 * instance of one of them.
 */
#include "client/world_objects/decor/fence_entity_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/world/entity/entity_controller.h"
#include "client/world_objects/home/tests/support/home_object_world.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::client::testing {
namespace {

using engine::math::Vector2Int;

// A home world with the sixteen shape templates of a fence ("Fence<mask>", inactive); masks 1
// (+x) and 5 (+x and -x) share one template ("FenceLine").
class FenceWorld {
public:
    FenceWorld() {
        // The holder is inactive so that the templates under it never show as fences themselves;
        // pieces show instances of them.
        engine::core::SceneObject& holder = w.world.table().Create("Fence shapes");
        holder.SetActive(false);
        engine::core::SceneObject& line = w.world.table().Create("FenceLine", &holder);
        for (int mask = 0; mask < kNeighbourShapes; ++mask) {
            if (mask == 1 || mask == 5) {
                // The order of insertion makes the index equal to the mask, so masks 1 and 5 need
                // their own entries even though both refer to the same object.
                templates.emplace_back(&line);
            } else {
                templates.emplace_back(&w.world.table().Create("Fence" + std::to_string(mask), &holder));
            }
        }
    }
    // An owned fence piece at `cell`, attached (and so spawned); as authored, it carries the shape
    // of mask 0.
    FenceEntityBehaviour& Piece(const std::string& name, std::int32_t id, Vector2Int cell, std::int32_t sizeX = 1,
                                std::int32_t sizeY = 1) {
        EntityController& entity = w.Entity(name, id);
        FenceEntityBehaviour& fence = entity.Owner().Add<FenceEntityBehaviour>();
        fence.gridSizeX = sizeX;
        fence.gridSizeY = sizeY;
        fence.data = w.EntityConfig(id);
        fence.segments = templates;
        // The piece starts with a real child instance, as a prefab would, so the first reshape has
        // an existing shape to keep or replace. It is switched on explicitly because it is copied
        // from a template.
        engine::core::SceneObject& authored = w.world.table().Instantiate(*templates[0], &entity.Owner());
        authored.SetActive(true);
        fence.activeSegment = &authored;
        // The map record goes in before the piece is attached, since attaching spawns the piece
        // and the spawn has to find it owned.
        w.Own(id, cell);
        w.Attach(entity);
        return fence;
    }
    // The name of the shape a piece shows; "" without one.
    static std::string Shown(const FenceEntityBehaviour& fence) {
        const engine::core::SceneObject* shape = fence.activeSegment.Get();
        return shape != nullptr ? shape->name : std::string();
    }

    HomeObjectWorld w;
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> templates;
};

TEST(FenceEntityBehaviour, APieceShowsTheMaskOfTheFencesOneFootprintAwayAndSpawningReshapesItsNeighbours) {
    struct Piece {
        Vector2Int cell;
        Vector2Int size;
        FenceDirection expected;
    };
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
    };
    // Pieces are placed in the listed order. In the row along x, the ends at 4 and 6 are two cells
    // apart and start without neighbours; the middle at 5 comes last, so the ends only get their
    // expected masks if its spawn reshapes them.
    const Case cases[] = {
        {"a lone piece", {{{5, 5}, {1, 1}, FenceDirection::None}}},
        {"a row of three along x",
         {{{4, 5}, {1, 1}, FenceDirection::SingleLeftDown},
          {{6, 5}, {1, 1}, FenceDirection::SingleRightUp},
          {{5, 5}, {1, 1}, FenceDirection::StraightLeft}}},
        {"a corner",
         {{{5, 5}, {1, 1}, FenceDirection::CornerDown}, {{6, 5}, {1, 1}, FenceDirection::SingleRightUp},
          {{5, 6}, {1, 1}, FenceDirection::SingleLeftUp}}},
        {"a diagonal is no neighbour", {{{5, 5}, {1, 1}, FenceDirection::None}, {{6, 6}, {1, 1}, FenceDirection::None}}},
        {"wide pieces look one footprint away",
         {{{2, 2}, {2, 1}, FenceDirection::CornerDown},
          {{4, 2}, {2, 1}, FenceDirection::SingleRightUp},
          {{2, 3}, {1, 1}, FenceDirection::SingleLeftUp}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FenceWorld f;
        std::vector<FenceEntityBehaviour*> fences;
        std::int32_t id = -1;
        // Ids count down from -1, so every piece in a case has its own scene id although all share
        // one name. Expectations are checked only after the whole case is placed.
        for (const Piece& piece : c.pieces) fences.push_back(&f.Piece("Fence", id--, piece.cell, piece.size.x, piece.size.y));
        for (std::size_t i = 0; i < fences.size(); ++i) {
            const FenceEntityBehaviour& fence = *fences[i];
            EXPECT_EQ(fence.activeDir, c.pieces[i].expected) << i;
            const auto mask = static_cast<int>(c.pieces[i].expected);
            // The name is derived from the mask: 0 gives "Fence0", while 1 and 5 both give
            // "FenceLine".
            EXPECT_EQ(FenceWorld::Shown(fence), mask == 1 || mask == 5 ? "FenceLine" : "Fence" + std::to_string(mask)) << i;
            EXPECT_EQ(fence.activeSegment->Parent(), &fence.Owner());
            EXPECT_TRUE(fence.activeSegment->ActiveSelf());
        }
    }
}

TEST(FenceEntityBehaviour, AMaskWhoseTemplateIsTheSameKeepsItsShapeObject) {
    FenceWorld f;
    FenceEntityBehaviour& middle = f.Piece("Middle", -1, {5, 5});
    f.Piece("East", -2, {6, 5});
    ASSERT_EQ(middle.activeDir, FenceDirection::SingleLeftDown);
    // The raw pointer is kept only to compare identity. Going from mask 1 to 5 must leave this
    // same object in place, and the third neighbour must bring a different one.
    engine::core::SceneObject* shape = middle.activeSegment.Get();
    f.Piece("West", -3, {4, 5});
    EXPECT_EQ(middle.activeDir, FenceDirection::StraightLeft);
    EXPECT_EQ(middle.activeSegment.Get(), shape) << "masks 1 and 5 share a template";
    f.Piece("North", -4, {5, 6});
    EXPECT_EQ(middle.activeDir, FenceDirection::BranchRightDown);
    EXPECT_NE(middle.activeSegment.Get(), shape);
    // Destruction of the old shape takes effect with the frame, so the child count is read after
    // one has run.
    f.w.Frames(1);
    EXPECT_EQ(middle.Owner().Children().size(), 1u) << "the replaced shape is destroyed";
}

TEST(FenceEntityBehaviour, DespawningAPieceReshapesItsNeighboursAsIfItWereGoneAndMovingRefreshesThePiece) {
    FenceWorld f;
    FenceEntityBehaviour& west = f.Piece("West", -1, {4, 5});
    FenceEntityBehaviour& middle = f.Piece("Middle", -2, {5, 5});
    FenceEntityBehaviour& east = f.Piece("East", -3, {6, 5});
    ASSERT_EQ(middle.activeDir, FenceDirection::StraightLeft);

    // Removing the record alone does not despawn the piece; the state update that follows notices
    // it is no longer owned. The neighbours must then ignore it, leaving west and east two cells
    // apart with mask 0.
    f.w.map.objects.Remove(SceneId{-2});
    middle.controller()->UpdateState(UpdateViewMode::Instant);
    ASSERT_FALSE(middle.spawned());
    EXPECT_EQ(west.activeDir, FenceDirection::None);
    EXPECT_EQ(east.activeDir, FenceDirection::None);
    EXPECT_EQ(FenceWorld::Shown(west), "Fence0");

    // A piece that moves next to another takes the new shape itself.
    FenceEntityBehaviour& lone = f.Piece("Lone", -4, {12, 12});
    ASSERT_EQ(lone.activeDir, FenceDirection::None);
    // The new cell is next to east at 6, so the piece gains a neighbour on its -x side. The cell
    // lock has to move with it: one on the new cell, none left on the old.
    lone.setGridPosition({7, 5});
    EXPECT_EQ(lone.activeDir, FenceDirection::SingleRightUp);
    EXPECT_EQ(f.w.Locks(7, 5), 1);
    EXPECT_EQ(f.w.Locks(12, 12), 0);
}

}  // namespace
}  // namespace tamrows::client::testing
