/*
 * Colours UI meshes along a straight gradient in two ways. GradientGraphic tints the vertices of a
 * mesh that another graphic has built, so colours between vertices are only interpolated.
 * GradientImage builds its own rectangle and cuts it into strips at each gradient key, so each key
 * gets its exact place. Both project points onto the gradient direction and rescale the result to
 * 0 to 1 across the shape.
 */
#include "client/gui/components/gradient_graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tamrows::client {

using engine::math::Color;
using engine::math::Color32;
using engine::math::Vector2;

namespace {

Color ToColor(Color32 c) {
    return {static_cast<float>(c.r) / 255, static_cast<float>(c.g) / 255, static_cast<float>(c.b) / 255,
            static_cast<float>(c.a) / 255};
}

Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Compares the squared distance, so points closer than 0.00001 units count as one.
bool Coincide(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return static_cast<double>(dx) * dx + static_cast<double>(dy) * dy < 1e-10;
}

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180; }

}  // namespace

void GradientGraphic::OnEnabled() {
    // Runs before the base class enables the modifier, so the graphic and the angle's cosine and
    // sine are ready when a mesh arrives.
    UpdateSetup(false);
    UiMeshModifier::OnEnabled();
}

// Call this after changing the direction or angleDegree: GetPosition reads the cached cosine and
// sine, and the graphic rebuilds its mesh only once marked dirty. Without `force`, a graphic
// already found is kept.
void GradientGraphic::UpdateSetup(bool force) {
    if (force || !graphic) graphic = Get<engine::ui::UiGraphic>();
    if (engine::ui::UiGraphic* target = graphic.Get()) target->MarkMeshDirty();
    if (direction == GradientDirection::Angle) {
        angleCos = std::cos(Radians(angleDegree));
        angleSin = std::sin(Radians(angleDegree));
    }
}

float GradientGraphic::GetPosition(engine::math::Vector3 vertex) const {
    switch (direction) {
        case GradientDirection::Horizontal: return vertex.x;
        case GradientDirection::Vertical: return vertex.y;
        case GradientDirection::Angle: return vertex.x * angleCos + vertex.y * angleSin;
    }
    return vertex.x;
}

void GradientGraphic::ModifyMesh(engine::ui::UiMeshBuilder& mesh) {
    if (!ActiveAndEnabled() || mesh.vertices.empty()) return;
    float low = GetPosition(mesh.vertices.front().position);
    float high = low;
    for (const auto& v : mesh.vertices) {
        const float p = GetPosition(v.position);
        low = std::min(low, p);
        high = std::max(high, p);
    }
    // When all vertices share one position there is no range to divide by, so the mesh keeps its
    // colours.
    if (!(high > low)) return;
    for (auto& v : mesh.vertices) {
        // With positions from 10 to 50, a vertex at 20 gets t = 0.25. The gradient colour
        // multiplies the vertex's own, so existing tint and transparency still count.
        const float t = (GetPosition(v.position) - low) / (high - low);
        const Color g = gradient.Evaluate(t);
        const Color own = ToColor(v.color);
        v.color = Color32::From({g.r * own.r, g.g * own.g, g.b * own.b, g.a * own.a});
    }
}

void GradientImage::BuildMesh(engine::ui::UiMeshBuilder& mesh) {
    mesh.Clear();
    const engine::math::Rect r = PixelAdjustedRect();
    Vector2 d{1, 0};
    if (direction == GradientDirection::Vertical) d = {0, 1};
    if (direction == GradientDirection::Angle) d = {std::cos(Radians(angleDegree)), std::sin(Radians(angleDegree))};
    // The corners go round the rectangle in order, which is why index + 2 modulo 4 is the opposite
    // corner further down.
    const std::array<Vector2, 4> corners = {Vector2{r.x, r.y}, Vector2{r.x, r.y + r.height},
                                            Vector2{r.x + r.width, r.y + r.height}, Vector2{r.x + r.width, r.y}};
    std::array<float, 4> t{};
    for (int k = 0; k < 4; ++k) t[static_cast<std::size_t>(k)] = corners[static_cast<std::size_t>(k)].x * d.x + corners[static_cast<std::size_t>(k)].y * d.y;
    const float low = *std::min_element(t.begin(), t.end());
    const float high = *std::max_element(t.begin(), t.end());
    for (float& v : t) v = high > low ? (v - low) / (high - low) : 0;
    // The major corners: the one at t = 0 and the one opposite it; the side corners between.
    const int major0 = static_cast<int>(std::min_element(t.begin(), t.end()) - t.begin());
    const int major1 = (major0 + 2) % 4;
    int side0 = (major0 + 1) % 4;
    int side1 = (major0 + 3) % 4;
    // The side corner reached first must be side0, because the three segments below run from 0 to
    // ts0, on to ts1 and then to 1.
    if (t[static_cast<std::size_t>(side1)] < t[static_cast<std::size_t>(side0)]) std::swap(side0, side1);
    const Vector2 m0 = corners[static_cast<std::size_t>(major0)];
    const Vector2 m1 = corners[static_cast<std::size_t>(major1)];
    const Vector2 s0 = corners[static_cast<std::size_t>(side0)];
    const Vector2 s1 = corners[static_cast<std::size_t>(side1)];
    const float ts0 = t[static_cast<std::size_t>(side0)];
    const float ts1 = t[static_cast<std::size_t>(side1)];

    // The cut times: the ends, the side corners and every key, sorted and without duplicates.
    cuts_ = {0, 1, ts0, ts1};
    for (const auto& key : gradient.alphaKeys()) cuts_.push_back(key.time);
    for (const auto& key : gradient.colorKeys()) cuts_.push_back(key.time);
    std::sort(cuts_.begin(), cuts_.end());
    cuts_.erase(std::unique(cuts_.begin(), cuts_.end()), cuts_.end());

    // P lies at ts0 on major0 → side1, Q at ts1 on side0 → major1.
    const Vector2 p = ts1 > 0 ? Lerp(m0, s1, ts0 / ts1) : m0;
    const Vector2 q = ts0 < 1 ? Lerp(s0, m1, (ts1 - ts0) / (1 - ts0)) : m1;
    FillSegment(mesh, m0, s0, m0, p, 0, ts0);
    // For a horizontal gradient ts0 is 0 and ts1 is 1, so this middle segment covers the whole
    // rectangle and the other two are empty.
    FillSegment(mesh, s0, q, p, s1, ts0, ts1);
    FillSegment(mesh, q, m1, s1, m1, ts1, 1);
}

// Fills the area between the edges a0 to a1 and b0 to b1 strip by strip, one strip per cut. Both
// edges run from t = `from` to t = `to`, so equal fractions along them share a colour.
void GradientImage::FillSegment(engine::ui::UiMeshBuilder& mesh, Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1,
                                float from, float to) const {
    if (!(from < to)) return;
    Vector2 prevA = a0;
    Vector2 prevB = b0;
    Color32 prevColor = Color32::From(gradient.Evaluate(from));
    const auto vertex = [&](Vector2 at, Color32 c) {
        engine::ui::UiVertex v;
        v.position = {at.x, at.y, 0};
        v.color = c;
        v.uv0 = {0, 0};
        return mesh.AddVertex(v);
    };
    for (const float cut : cuts_) {
        // The cut at `from` is skipped because the starting points already stand for it; the one
        // at `to` closes the last strip.
        if (cut <= from || cut > to) continue;
        const float m = (cut - from) / (to - from);
        const Vector2 curA = Lerp(a0, a1, m);
        const Vector2 curB = Lerp(b0, b1, m);
        const Color32 curColor = Color32::From(gradient.Evaluate(cut));
        // A strip is two triangles with vertices of their own. Where the edges meet in a point, as
        // at the first major corner, the triangle on that side would have no area and is left out.
        if (!Coincide(prevA, prevB)) {
            const auto i0 = vertex(prevA, prevColor);
            const auto i1 = vertex(prevB, prevColor);
            const auto i2 = vertex(curA, curColor);
            mesh.AddTriangle(i0, i1, i2);
        }
        if (!Coincide(curA, curB)) {
            const auto i0 = vertex(curA, curColor);
            const auto i1 = vertex(curB, curColor);
            const auto i2 = vertex(prevB, prevColor);
            mesh.AddTriangle(i0, i1, i2);
        }
        prevA = curA;
        prevB = curB;
        prevColor = curColor;
    }
}

}  // namespace tamrows::client
