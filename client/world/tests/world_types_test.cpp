#include "client/world/world_types.h"

#include <gtest/gtest.h>

#include "client/visuals/geometry/poly_bezier_collection.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"

namespace tamrows::client {
namespace {

TEST(WorldTypes, ScenesReadAuthoredCurveCollections) {
    engine::content::ContentTypes types;
    RegisterWorldTypes(types);
    engine::core::ObjectTable table;
    const auto result = engine::content::ReadTree(types, R"({"objects":[{"name":"Well","components":[
        {"type":"PolyBezierCollection","fields":{"curves":[
          {"name":"interactionPoint","isClosed":false,"points":[
            {"pos":{"x":1,"y":0,"z":2},"c0":{"x":0,"y":0,"z":0},"c1":{"x":1,"y":0,"z":0}},
            {"pos":{"x":4,"y":0,"z":2},"c0":{"x":-1,"y":0,"z":0},"c1":{"x":0,"y":0,"z":0}}]},
          {"points":[]}]}}]}]})",
                                                  "well.scene", table);
    EXPECT_TRUE(result.warnings.empty());
    ASSERT_EQ(result.roots.size(), 1u);
    const auto* collection = result.roots[0]->Get<PolyBezierCollection>();
    ASSERT_NE(collection, nullptr);
    ASSERT_EQ(collection->curves.size(), 2u);
    const NamedPolyBezier* path = collection->GetByName("interactionPoint");
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(path->isClosed);
    ASSERT_EQ(path->points.size(), 2u);
    EXPECT_EQ(path->points[1].pos, (engine::math::Vector3{4, 0, 2}));
    EXPECT_EQ(path->points[1].c0, (engine::math::Vector3{-1, 0, 0}));
    // A curve without a name or a closing flag: the empty name and closed.
    EXPECT_EQ(collection->GetByName(std::nullopt), &collection->curves[1]);
    EXPECT_TRUE(collection->curves[1].isClosed);
}

}  // namespace
}  // namespace tamrows::client
