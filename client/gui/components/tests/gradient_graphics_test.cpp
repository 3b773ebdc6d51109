#include "client/gui/components/gradient_graphics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/gui/components/tests/support/list_world.h"

namespace tamrows::client::testing {
namespace {

using engine::math::Color;
using engine::math::ColorGradient;
using engine::math::GradientAlphaKey;
using engine::math::GradientColorKey;

// A square or a strip of `size` on the canvas with a gradient image over black, red, white.
class GradientTest : public ::testing::Test {
protected:
    ListWorld lw;
    engine::ui::UiMeshBuilder mesh;

    GradientImage& Image(engine::math::Vector2 size, float angle) {
        auto& object = lw.world.Object("Gradient", &lw.canvas);
        object.Add<engine::ui::UiRect>().sizeDelta = size;
        auto& image = object.Add<GradientImage>();
        image.direction = GradientDirection::Angle;
        image.angleDegree = angle;
        image.gradient = ColorGradient({{Color{0, 0, 0, 1}, 0}, {Color{1, 0, 0, 1}, 0.3f}, {Color{1, 1, 1, 1}, 1}}, {});
        return image;
    }
    std::size_t Triangles() const { return mesh.triangles.size() / 3; }
    engine::math::Vector3 Corner(std::size_t triangle, std::size_t k) const {
        return mesh.vertices[mesh.triangles[triangle * 3 + k]].position;
    }
};

TEST_F(GradientTest, AtZeroDegreesTheKeysCutTheFillIntoQuads) {
    Image({200, 100}, 0).BuildMesh(mesh);
    ASSERT_EQ(Triangles(), 4u);
    // The cut at 30 % of the width (the rect runs from −100 to 100): red there, black at the start.
    bool cutSeen = false;
    for (const auto& v : mesh.vertices) {
        const bool atCut = std::abs(v.position.x - (-100 + 0.3f * 200)) < 1e-3f;
        cutSeen = cutSeen || atCut;
        if (atCut) {
            EXPECT_EQ(v.color, (engine::math::Color32{255, 0, 0, 255}));
        }
        EXPECT_TRUE(atCut || std::abs(std::abs(v.position.x) - 100) < 1e-3f) << v.position.x;
    }
    EXPECT_TRUE(cutSeen);
}

TEST_F(GradientTest, AtFortyFiveDegreesTheExtremeCornersGetOneTriangleEach) {
    Image({100, 100}, 45).BuildMesh(mesh);
    ASSERT_GE(Triangles(), 2u);
    // The first triangle holds the bottom-left corner, the last the top-right one; no other
    // triangle touches either.
    auto touches = [&](std::size_t tri, float x, float y) {
        for (std::size_t k = 0; k < 3; ++k) {
            const auto p = Corner(tri, k);
            if (std::abs(p.x - x) < 1e-3f && std::abs(p.y - y) < 1e-3f) return true;
        }
        return false;
    };
    int atLow = 0;
    int atHigh = 0;
    for (std::size_t t = 0; t < Triangles(); ++t) {
        atLow += touches(t, -50, -50) ? 1 : 0;
        atHigh += touches(t, 50, 50) ? 1 : 0;
    }
    EXPECT_EQ(atLow, 1);
    EXPECT_EQ(atHigh, 1);
    EXPECT_TRUE(touches(0, -50, -50));
    EXPECT_TRUE(touches(Triangles() - 1, 50, 50));
}

TEST_F(GradientTest, GradientGraphicMultipliesOwnColoursAndKeepsAFlatMesh) {
    struct Case {
        engine::math::Vector2 size;
        Color own;
        engine::math::Color32 right;
    };
    // A white image becomes the gradient; a red one a red-tinted gradient; a zero-width one keeps its colour.
    for (const Case& c : {Case{{100, 10}, {1, 1, 1, 1}, {0, 0, 255, 128}}, Case{{100, 10}, {1, 0, 0, 1}, {0, 0, 0, 128}},
                          Case{{0, 10}, {1, 0, 0, 1}, {255, 0, 0, 255}}}) {
        auto& object = lw.world.Object("Tinted", &lw.canvas);
        object.Add<engine::ui::UiRect>().sizeDelta = c.size;
        auto& graphic = object.Add<engine::ui::UiGraphic>();
        graphic.color = c.own;
        auto& tint = object.Add<GradientGraphic>();
        tint.gradient = ColorGradient({{Color{1, 0, 0, 1}, 0}, {Color{0, 0, 1, 1}, 1}}, {{1, 0}, {0.5f, 1}});
        tint.UpdateSetup(true);
        graphic.RebuildMesh();
        const auto& vertices = graphic.Mesh().vertices;
        ASSERT_EQ(vertices.size(), 4u);
        // Bottom-left, top-left, top-right, bottom-right: the right edge carries the end colour.
        EXPECT_EQ(vertices[2].color, c.right);
        EXPECT_EQ(vertices[3].color, c.right);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
