// Reads the bytes as an authored outline and the arguments of the outline helpers, then runs the
// containment and crossing tests, the triangulator, the smoothing and the triangle raster on it.
// Layout: a flag byte (bit 0: wrap), a 32-bit seed, then the floats jag, subdivision, a play
// rectangle (x, y, width, height) and a query segment (x0, y0, x1, y1), each as raw little-endian
// bits (so NaN and infinities come through); then up to 2,000 points, each a tag byte and its
// payload: tag 0 two raw floats, 1 the previous point again, 2 two signed bytes (a small grid
// point), 3 the next point of the run through the two previous ones (collinear). Every call must
// return; triangle indices must name input points and number 3 × (count − 2); the smoothed outline
// must be closed and no longer than its sample budget; raster cells must lie in the triangle's
// bounding box. A crash, sanitizer report or broken check is a finding.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "client/visuals/geometry/polygon_triangulator.h"
#include "client/visuals/geometry/polygon_utils.h"
#include "client/visuals/geometry/raster_utils.h"
#include "client/visuals/math/math_utils.h"
#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"

namespace {

using engine::math::Rect;
using engine::math::Vector2;
using namespace tamrows::client;

constexpr std::size_t kMaxPoints = 2000;
// Samples the smoothing may produce in all (the subdivision is raised to stay within it).
constexpr double kSampleBudget = 100000;
// Raster corners are clamped to this many cells around 0, and at most this many triangles run.
constexpr std::int32_t kRasterExtent = 64;
constexpr std::size_t kMaxRasterTriangles = 64;

using Reader = fuzz::ByteReader;

bool SameBits(Vector2 a, Vector2 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::int32_t RasterCoordinate(float value) {
    const std::int32_t cell = MathUtils::Round({value, 0}).x;
    return std::clamp(cell, -kRasterExtent, kRasterExtent);
}

void CheckTriangulation(const std::vector<Vector2>& points) {
    const std::vector<std::int32_t> indices = PolygonTriangulator::TriangulatePolygon(points);
    std::size_t count = points.size();
    if (count >= 2 && engine::math::SquaredLength(points.front() - points.back()) < 1e-10f) --count;
    Check(indices.size() == (count < 3 ? 0 : 3 * (count - 2)));
    for (const std::int32_t index : indices) Check(index >= 0 && static_cast<std::size_t>(index) < count);
}

void CheckSmoothing(const std::vector<Vector2>& points, std::int32_t seed, float jag, float subdivision, Rect play) {
    // Each sampled segment gives at most length ÷ subdivision + 1 samples: raise the subdivision so
    // the finite lengths stay within the budget (a non-finite count samples nothing).
    double perimeter = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double length = engine::math::Distance(points[i], points[(i + 1) % points.size()]);
        if (std::isfinite(length)) perimeter += length;
    }
    const float least = static_cast<float>(perimeter / kSampleBudget);
    if (!(std::fabs(subdivision) >= least)) subdivision = std::fmax(least, 1e-30f);
    const std::vector<Vector2> outline =
        PolygonUtils::SmoothPolygon(points, seed, jag, {0, 0}, play, std::fabs(subdivision));
    if (points.size() < 3) {
        Check(outline.size() == (points.empty() ? 0 : points.size() + 1));
        for (std::size_t i = 0; i < points.size(); ++i) Check(SameBits(outline[i], points[i]));
    }
    Check(outline.size() <= static_cast<std::size_t>(kSampleBudget) + 2 * points.size() + 1);
    if (!outline.empty()) Check(SameBits(outline.front(), outline.back()));
    const std::vector<Vector2> again = PolygonUtils::SmoothPolygon(points, seed, jag, {0, 0}, play, std::fabs(subdivision));
    Check(again.size() == outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i) Check(SameBits(again[i], outline[i]));
}

void CheckRaster(const std::vector<Vector2>& points) {
    for (std::size_t t = 0; t + 2 < points.size() && t < kMaxRasterTriangles; ++t) {
        RasterUtils::RasterPoint corners[3];
        for (int i = 0; i < 3; ++i) {
            const Vector2 p = points[t + i];
            corners[i] = {RasterCoordinate(p.x), RasterCoordinate(p.y), p.x};
        }
        std::int32_t minX = kRasterExtent, maxX = -kRasterExtent, minY = kRasterExtent, maxY = -kRasterExtent;
        for (const RasterUtils::RasterPoint& c : corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        std::size_t cells = 0;
        RasterUtils::RasterTriangle(corners[0], corners[1], corners[2], [&](RasterUtils::RasterPoint p) {
            Check(p.x >= minX && p.x <= maxX);
            Check(p.y >= minY && p.y <= maxY);
            ++cells;
        });
        // Every row holds at most the box's width and the middle row comes twice.
        Check(cells <= static_cast<std::size_t>(maxX - minX + 1) * static_cast<std::size_t>(maxY - minY + 2));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    const std::uint8_t flags = in.Byte();
    const auto seed = static_cast<std::int32_t>(in.Word());
    const float jag = in.Float();
    const float subdivision = in.Float();
    const Rect play{in.Float(), in.Float(), in.Float(), in.Float()};
    const Vector2 q0{in.Float(), in.Float()};
    const Vector2 q1{in.Float(), in.Float()};

    std::vector<Vector2> points;
    while (in.Has(1) && points.size() < kMaxPoints) {
        const std::uint8_t tag = in.Byte() % 4;
        const Vector2 last = points.empty() ? Vector2{} : points.back();
        if (tag == 0) {
            const float x = in.Float();
            points.push_back({x, in.Float()});
        } else if (tag == 1) {
            points.push_back(last);
        } else if (tag == 2) {
            const auto x = static_cast<std::int8_t>(in.Byte());
            points.push_back({static_cast<float>(x), static_cast<float>(static_cast<std::int8_t>(in.Byte()))});
        } else {
            const Vector2 before = points.size() < 2 ? Vector2{} : points[points.size() - 2];
            points.push_back(last + (last - before));
        }
    }

    (void)PolygonUtils::Contains(points, q0);
    (void)PolygonUtils::Contains(points, q1);
    (void)PolygonUtils::Intersects(points, q0, q1, (flags & 1) != 0);
    const Vector2 clamped = PolygonUtils::Clamp(points, q0);
    if (points.empty()) Check(SameBits(clamped, q0));
    CheckTriangulation(points);
    CheckSmoothing(points, seed, jag, subdivision, play);
    CheckRaster(points);
    return 0;
}
