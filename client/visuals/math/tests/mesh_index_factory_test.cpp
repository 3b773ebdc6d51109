#include "client/visuals/math/mesh_index_factory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tamrows::client {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(MeshIndexFactory, QuadStripWalksRowsAndLeavesTheGapOut) {
    // One strip of three quads: vertices 0–3 on the first row, 4–7 on the second.
    EXPECT_THAT(MeshIndexFactory::QuadStrip(1, 3, -1),
                ElementsAre(0, 1, 4, 4, 1, 5, 1, 2, 5, 5, 2, 6, 2, 3, 6, 6, 3, 7));
    EXPECT_THAT(MeshIndexFactory::QuadStrip(1, 3, 0),
                ElementsAre(0, 1, 4, 4, 1, 5, 2, 3, 6, 6, 3, 7, 0, 0, 0, 0, 0, 0));
    // Two strips of two quads: the second strip starts at the second row's first vertex.
    EXPECT_THAT(MeshIndexFactory::QuadStrip(2, 2, -1),
                ElementsAreArray({0, 1, 3, 3, 1, 4, 1, 2, 4, 4, 2, 5, 3, 4, 6, 6, 4, 7, 4, 5, 7, 7, 5, 8}));
    EXPECT_TRUE(MeshIndexFactory::QuadStrip(0, 3, -1).empty());
    EXPECT_TRUE(MeshIndexFactory::QuadStrip(2, 0, -1).empty());
    EXPECT_TRUE(MeshIndexFactory::QuadStrip(-2, 3, -1).empty());
}

}  // namespace
}  // namespace tamrows::client
