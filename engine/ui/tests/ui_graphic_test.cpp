/*
 * Builds small canvases on a UiStage and checks the meshes that their graphics hold after
 * Canvas::Refresh. Each test sets public fields or adds components, refreshes, then reads Mesh();
 * what a graphic shows before the refresh is the result of the last build. The structs between the
 * tests replace BuildMesh or ModifyMesh to place texture coordinates, tint colours or fail on
 * purpose. The last test leaves a graphic outside the canvas, where refreshing, drawing and hit
 * testing should pass it by.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/tests/support/ui_stage.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {
namespace {

using math::Color32;
using math::Vector2;
using math::Vector3;
using testing::UiStage;

std::vector<Vector3> Positions(const UiMeshBuilder& mesh) {
    std::vector<Vector3> positions;
    for (const UiVertex& v : mesh.vertices) positions.push_back(v.position);
    return positions;
}

// A dimming backdrop as screens build it on the base: one quad over the pixel-adjusted rect in the
// current colour, its texture coordinates placed over a hole rect when it has one.
struct Backdrop : UiGraphic {
    std::optional<math::Rect> hole;
    void BuildMesh(UiMeshBuilder& mesh) override {
        const math::Rect r = PixelAdjustedRect();
        const Color32 c = Color32::From(color);
        const auto vertex = [&](float x, float y) {
            Vector2 uv{(x - r.x) / r.width, (y - r.y) / r.height};
            // Not clamped, so corners outside the hole get coordinates beyond 0 to 1. With the
            // hole (-50, -25, 100, 50), x = -100 gives (-100 + 50) / 100 = -0.5 and x = 100 gives
            // 1.5.
            if (hole) uv = {(x - hole->x) / hole->width, (y - hole->y) / hole->height};
            return UiVertex{{x, y, 0}, c, uv};
        };
        // The corner order has to match the base's own quad, since the first test compares both
        // against one list of corners and one list of indices.
        mesh.AddQuad(vertex(r.x, r.y), vertex(r.x, r.y + r.height), vertex(r.x + r.width, r.y + r.height),
                     vertex(r.x + r.width, r.y));
    }
};

TEST(UiGraphicTest, TheDefaultQuadAndABackdropRunBottomLeftTopLeftTopRightBottomRight) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    UiGraphic& plain = stage.AddGraphic(canvas.Owner(), "Plain", {200, 100});
    plain.color = {1, 0.5f, 0, 1};
    Backdrop& backdrop = stage.AddGraphic<Backdrop>(canvas.Owner(), "Backdrop", {200, 100});
    backdrop.hole = math::Rect{-50, -25, 100, 50};
    canvas.Refresh();
    // Positions are relative to the graphic's own pivot, not to the canvas: a 200 × 100 rect with
    // a centred pivot spans -100 to 100 and -50 to 50.
    const std::vector<Vector3> corners{{-100, -50, 0}, {-100, 50, 0}, {100, 50, 0}, {100, -50, 0}};
    // Two triangles that share the diagonal from corner 2 back to corner 0.
    const std::vector<std::uint32_t> triangles{0, 1, 2, 2, 3, 0};
    for (const UiGraphic* graphic : {static_cast<const UiGraphic*>(&plain), static_cast<const UiGraphic*>(&backdrop)}) {
        EXPECT_EQ(Positions(graphic->Mesh()), corners);
        EXPECT_EQ(graphic->Mesh().triangles, triangles);
    }
    EXPECT_EQ(plain.Mesh().vertices[0].uv0, (Vector2{0, 0}));
    EXPECT_EQ(plain.Mesh().vertices[2].uv0, (Vector2{1, 1}));
    // The channel 0.5 becomes 0.5 × 255 = 127.5 and is expected rounded up to 128; a conversion
    // that truncates would give 127.
    EXPECT_EQ(plain.Mesh().vertices[1].color, (Color32{255, 128, 0, 255}));
    EXPECT_EQ(backdrop.Mesh().vertices[0].uv0, (Vector2{-0.5f, -0.5f}));
    EXPECT_EQ(backdrop.Mesh().vertices[2].uv0, (Vector2{1.5f, 1.5f}));
    EXPECT_EQ(plain.PixelAdjustedRect(), (math::Rect{-100, -50, 200, 100}));
}

TEST(UiGraphicTest, MeshesRebuildInTheLayoutPassWhenMarkedOrResized) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    UiGraphic& graphic = stage.AddGraphic(canvas.Owner(), "Graphic");
    canvas.Refresh();
    graphic.color = {0, 0, 0, 1};
    canvas.Refresh();
    // Not marked: the old colour stays.
    EXPECT_EQ(graphic.Mesh().vertices[0].color, (Color32{255, 255, 255, 255}));
    graphic.MarkMeshDirty();
    canvas.Refresh();
    EXPECT_EQ(graphic.Mesh().vertices[0].color, (Color32{0, 0, 0, 255}));
    // No mark follows this write, unlike the colour above: the refresh notices the new size by
    // itself. A centred 10 × 10 rect has its lower left corner at (-5, -5).
    graphic.Rect()->sizeDelta = {10, 10};
    canvas.Refresh();
    EXPECT_EQ(graphic.Mesh().vertices[0].position, (Vector3{-5, -5, 0}));
}

// Multiplies each vertex colour by its own, as a gradient graphic tints the colours of its graphic.
struct Tint : UiMeshModifier {
    Color32 by{255, 255, 255, 255};
    void ModifyMesh(UiMeshBuilder& mesh) override {
        for (UiVertex& v : mesh.vertices) {
            // The products are computed as int, so 255 × 255 = 65025 does not overflow, and
            // dividing by 255 keeps white neutral. Other values truncate: 128 × 128 / 255 gives
            // 64. The casts are needed because braces refuse a narrowing from int.
            v.color = {static_cast<std::uint8_t>(v.color.r * by.r / 255), static_cast<std::uint8_t>(v.color.g * by.g / 255),
                       static_cast<std::uint8_t>(v.color.b * by.b / 255), static_cast<std::uint8_t>(v.color.a * by.a / 255)};
        }
    }
};

TEST(UiGraphicTest, ModifiersRunAfterTheMeshInComponentOrder) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    UiGraphic& graphic = stage.AddGraphic(canvas.Owner(), "Label", {20, 10});
    graphic.color = {1, 1, 1, 1};
    // Added before the outline, so the tint works on the four vertices of the plain quad and the
    // outline then copies the result.
    Tint& tint = graphic.Owner().Add<Tint>();
    tint.by = {255, 0, 255, 255};
    OutlineEffect& outline = graphic.Owner().Add<OutlineEffect>();
    outline.outlineColor = {0, 0, 1, 1};
    outline.outlineOffset = {2, -3};
    canvas.Refresh();

    const UiMeshBuilder& mesh = graphic.Mesh();
    // Four shifted copies, then the tinted original on top.
    ASSERT_EQ(mesh.vertices.size(), 20u);
    // Five quads in all: 5 × 4 = 20 vertices and 5 × 6 = 30 indices.
    ASSERT_EQ(mesh.triangles.size(), 30u);
    // The order is part of the check: the offset as set, then y negated, then x negated, then
    // both.
    const Vector2 shifts[] = {{2, -3}, {2, 3}, {-2, -3}, {-2, 3}};
    for (int copy = 0; copy < 4; ++copy) {
        // Vertex copy * 4 is the bottom left corner of that copy. The 20 × 10 rect has it at (-10,
        // -5), so copy 0 lands at (-8, -8).
        EXPECT_EQ(mesh.vertices[copy * 4].position, (Vector3{-10 + shifts[copy].x, -5 + shifts[copy].y, 0})) << copy;
        EXPECT_EQ(mesh.vertices[copy * 4].color, (Color32{0, 0, 255, 255}));
        // Each copy's indices must point at its own vertices: copy 2 starts at triangles[12] with
        // index 8.
        EXPECT_EQ(mesh.triangles[copy * 6], static_cast<std::uint32_t>(copy * 4));
    }
    // The original follows the four copies, so its vertices start at 4 × 4 = 16 and its indices at
    // 4 × 6 = 24.
    EXPECT_EQ(mesh.vertices[16].position, (Vector3{-10, -5, 0}));
    EXPECT_EQ(mesh.vertices[16].color, (Color32{255, 0, 255, 255}));
    EXPECT_EQ(mesh.triangles[24], 16u);

    // Switching a modifier off rebuilds the mesh without it.
    outline.SetEnabled(false);
    canvas.Refresh();
    // Only the graphic's own quad is left, and the test needed no MarkMeshDirty for it.
    EXPECT_EQ(graphic.Mesh().vertices.size(), 4u);
}

// Throws after the base has added its quad, so an empty mesh afterwards proves that the half-built
// one was dropped.
struct ThrowingGraphic : UiGraphic {
    void BuildMesh(UiMeshBuilder& mesh) override {
        UiGraphic::BuildMesh(mesh);
        throw std::runtime_error("no glyphs");
    }
};

// Fails in the second stage, when BuildMesh has already succeeded, and so must be logged as
// ModifyMesh.
struct ThrowingModifier : UiMeshModifier {
    void ModifyMesh(UiMeshBuilder&) override { throw std::runtime_error("bad gradient"); }
};

// Adds vertices past the limit.
struct HugeGraphic : UiGraphic {
    void BuildMesh(UiMeshBuilder& mesh) override {
        // The <= makes one call more than the limit, so the last AddVertex is the one that goes
        // over it.
        for (std::size_t i = 0; i <= UiMeshBuilder::kMaxVertices; ++i) mesh.AddVertex({});
    }
};

TEST(UiGraphicTest, AFailingMeshIsLoggedWithThePathAndDrawsEmpty) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    ThrowingGraphic& throwing = stage.AddGraphic<ThrowingGraphic>(canvas.Owner(), "Throwing");
    UiGraphic& modified = stage.AddGraphic(canvas.Owner(), "Modified");
    modified.Owner().Add<ThrowingModifier>();
    HugeGraphic& huge = stage.AddGraphic<HugeGraphic>(canvas.Owner(), "Huge");
    // Added after the three failing graphics on the same canvas, to show that their failures do
    // not stop the rest of the refresh.
    UiGraphic& fine = stage.AddGraphic(canvas.Owner(), "Fine");
    canvas.Refresh();
    EXPECT_TRUE(stage.Logged("[UiGraphic] Canvas/Throwing: BuildMesh: no glyphs"));
    EXPECT_TRUE(stage.Logged("[UiGraphic] Canvas/Modified: ModifyMesh: bad gradient"));
    EXPECT_TRUE(stage.Logged("[UiGraphic] Canvas/Huge: BuildMesh: the mesh has more than 1000000 vertices"));
    EXPECT_TRUE(throwing.Mesh().vertices.empty());
    EXPECT_TRUE(modified.Mesh().vertices.empty());
    EXPECT_TRUE(huge.Mesh().vertices.empty());
    EXPECT_EQ(fine.Mesh().vertices.size(), 4u);
    // Empty ones are still drawn (as nothing) and still hit.
    const std::vector<UiDrawItem> list = canvas.DrawList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(list[0].vertices.empty());
}

TEST(UiGraphicTest, AGraphicOutsideACanvasDrawsAndHitsNothing) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    // Gives HitAll a tester to ask; without one the empty hit list below would prove nothing.
    canvas.Owner().Add<GraphicHitTester>();
    core::SceneObject& loose = stage.table.Create("Loose");
    // Big enough to cover (0, 0), so a missing hit comes from the missing canvas and not from the
    // position.
    loose.Add<UiRect>().sizeDelta = {4000, 4000};
    UiGraphic& graphic = loose.Add<UiGraphic>();
    canvas.Refresh();
    EXPECT_EQ(graphic.OwnCanvas(), nullptr);
    EXPECT_TRUE(canvas.DrawList().empty());
    std::vector<UiHit> hits;
    GraphicHitTester::HitAll({0, 0}, hits);
    EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace engine::ui
