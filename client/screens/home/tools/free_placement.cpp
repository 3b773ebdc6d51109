/*
 * Picks where a new object goes on a cell grid by trying cheap tests first: the clamped start,
 * then short steps along the two axes, and a listing of the whole grid only when these fail. All
 * tests use the object's full size, and the last step returns the clamped start unchanged if
 * nothing is free. The caller gets no sign of that case, so a returned position is not proof of a
 * free one.
 */
#include "client/screens/home/tools/free_placement.h"

#include <charconv>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "shared/framework/core/logger.h"

namespace tamrows::client {

using engine::math::RectInt;
using engine::math::Vector2Int;

namespace {

// A double in its shortest round-trip text ("12.5", "3").
std::string ShortestText(double value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

// Widens to 64 bits before subtracting, so neither the differences nor their squares are computed
// in 32 bits.
std::int64_t SquaredDistance(Vector2Int a, Vector2Int b) {
    const std::int64_t dx = std::int64_t{a.x} - b.x;
    const std::int64_t dy = std::int64_t{a.y} - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

Vector2Int FindFreePlacement(GameSceneCellGrid& grid, Vector2Int start, Vector2Int size) {
    const Vector2Int clamped = grid.ClampGrid(start);
    const auto fits = [&grid, size](Vector2Int p) { return grid.CellTest(RectInt{p.x, p.y, size.x, size.y}, Cell::FreeForBuilding); };
    if (fits(clamped)) return clamped;
    // The first hit wins, not the nearest: a free (x + 3, y) is returned even if (x + 1, y + 1) is
    // free too.
    for (std::int32_t d = 1; d <= kAxisPlacementSearch; ++d) {
        for (const Vector2Int p : {Vector2Int{clamped.x + d, clamped.y}, Vector2Int{clamped.x - d, clamped.y},
                                   Vector2Int{clamped.x, clamped.y + d}, Vector2Int{clamped.x, clamped.y - d}}) {
            if (fits(p)) return p;
        }
    }
    const auto began = std::chrono::steady_clock::now();
    const std::vector<Vector2Int> spots = grid.FindAllFreeSpotsSlow(Cell::FreeForBuilding, size);
    Vector2Int best = clamped;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (const Vector2Int spot : spots) {
        // Spots come row by row from the lowest y: once a row lies farther above the start than
        // the best spot found, no later one can be nearer.
        const std::int64_t dy = std::int64_t{spot.y} - clamped.y;
        // Rows below the start have a negative dy and must not end the scan. With a best squared
        // distance of 4, a row 3 above the start ends it, since 9 > 4.
        if (dy > 0 && dy * dy > bestDistance) break;
        const std::int64_t distance = SquaredDistance(spot, clamped);
        // The strict comparison keeps the earlier spot on a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = spot;
        }
    }
    const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count();
    korv::Logger::Current().Log("Iterating all free positions took " + ShortestText(micros) + " μs");
    return best;
}

}  // namespace tamrows::client
