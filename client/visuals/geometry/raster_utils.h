#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/math/vector.h"
#include "shared/framework/core/arithmetic.h"

// Walks the integer cells a triangle or quad covers with an interpolated value, for painting
// masks and maps. `raster` is any callable taking one RasterPoint per covered cell; it is called
// row by row, each row in increasing x. Any thread.
namespace tamrows::client::RasterUtils {

// One cell and its value.
struct RasterPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    float value = 0;

    // The cell (x, y) or `pos` with its value.
    RasterPoint() = default;
    RasterPoint(std::int32_t cellX, std::int32_t cellY, float cellValue) : x(cellX), y(cellY), value(cellValue) {}
    RasterPoint(engine::math::Vector2Int pos, float cellValue) : x(pos.x), y(pos.y), value(cellValue) {}

    // (x, y).
    engine::math::Vector2Int position() const { return {x, y}; }
};

// The triangle with its base p0–p1 on one row and its apex p2 on another: the rows from the base
// towards the apex, the apex row left out (nothing when the apex lies on the base row). On the
// row m steps from the base the cells run from floor(xl) to ceil(xr) − 1, xl and xr being the
// left and right edges there (p1 counts as right when the base corners share x); the value starts
// at left.value·o + p2.value·(1 − o), o falling from 1 at the base towards the apex, and grows by
// (right.value − left.value)·o per row width. A row whose edges are not finite is skipped.
template <class F>
void RasterHalfTriangle(RasterPoint p0, RasterPoint p1, RasterPoint p2, F&& raster) {
    const std::int64_t y0 = p0.y;
    if (p2.y == y0) return;
    const RasterPoint& left = p0.x <= p1.x ? p0 : p1;
    const RasterPoint& right = p0.x <= p1.x ? p1 : p0;
    const std::int64_t step = p2.y > y0 ? 1 : -1;
    const std::int64_t height = std::llabs(std::int64_t{p2.y} - y0);
    const double leftRun = static_cast<double>(std::int64_t{p2.x} - left.x);
    const double rightRun = static_cast<double>(std::int64_t{p2.x} - right.x);
    const float span = static_cast<float>(std::int64_t{p2.y} - y0);
    for (std::int64_t m = 0; m < height; ++m) {
        const std::int64_t row = y0 + m * step;
        const double xl = static_cast<double>(left.x) + static_cast<double>(m) * leftRun / static_cast<double>(height);
        const double xr = static_cast<double>(right.x) + static_cast<double>(m) * rightRun / static_cast<double>(height);
        if (!std::isfinite(xl) || !std::isfinite(xr)) continue;
        const auto first = static_cast<std::int64_t>(std::floor(xl));
        const auto last = static_cast<std::int64_t>(std::ceil(xr)) - 1;
        if (last < first) continue;
        const float o = static_cast<float>(std::int64_t{p2.y} - row) / span;
        float value = left.value * o + p2.value * (1 - o);
        const float increment = (right.value - left.value) * o / static_cast<float>(last - first + 1);
        const auto y = static_cast<std::int32_t>(row);
        for (std::int64_t x = first; x <= last; ++x) {
            raster(RasterPoint(static_cast<std::int32_t>(x), y, value));
            value += increment;
        }
    }
}

// The cells of a triangle. The corners are taken as first, middle and last with the middle's row
// between the others (the first corner in the given order that lies between; the others keep
// their order, which may run up or down). A flat base row is a half triangle towards the third
// corner; otherwise the triangle is split at the middle's row by the point S on first–last (x
// rounded half to even, value interpolated) into (middle, S) towards first, then (middle, S)
// towards last: the middle row comes twice, the rows of first and last never.
template <class F>
void RasterTriangle(RasterPoint p0, RasterPoint p1, RasterPoint p2, F&& raster) {
    const auto between = [](const RasterPoint& m, const RasterPoint& a, const RasterPoint& b) {
        return (a.y <= m.y && m.y <= b.y) || (b.y <= m.y && m.y <= a.y);
    };
    RasterPoint first = p0, middle = p1, last = p2;
    if (between(p0, p1, p2)) {
        first = p1;
        middle = p0;
        last = p2;
    } else if (!between(p1, p0, p2)) {
        first = p0;
        middle = p2;
        last = p1;
    }
    if (first.y == middle.y) {
        RasterHalfTriangle(first, middle, last, raster);
    } else if (middle.y == last.y) {
        RasterHalfTriangle(middle, last, first, raster);
    } else {
        const float f = static_cast<float>(std::int64_t{last.y} - middle.y) / static_cast<float>(std::int64_t{last.y} - first.y);
        const float splitX = f * static_cast<float>(first.x) + (1 - f) * static_cast<float>(last.x);
        const RasterPoint split(korv::RoundToInt32(static_cast<double>(splitX)), middle.y,
                                f * first.value + (1 - f) * last.value);
        RasterHalfTriangle(middle, split, first, raster);
        RasterHalfTriangle(middle, split, last, raster);
    }
}

// The cells of the quad p0, p1, p2, p3 as the triangles (p0, p1, p2) and (p1, p2, p3).
template <class F>
void RasterQuad(RasterPoint p0, RasterPoint p1, RasterPoint p2, RasterPoint p3, F&& raster) {
    RasterTriangle(p0, p1, p2, raster);
    RasterTriangle(p1, p2, p3, raster);
}

}  // namespace tamrows::client::RasterUtils
