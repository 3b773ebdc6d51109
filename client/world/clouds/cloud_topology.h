#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/math/vector.h"
#include "shared/configs/catalog/world/cloud_grid.h"

namespace tamrows::client {

// A floor plane of the terrain that clouds and destinations may lie on; none is the ground.
class TerrainComponent;

class TouchingClouds;

// The staggered grid the fog clouds of a scene sit on: rows of cells, every odd row (lowest bit 1,
// so −1 is odd) shifted right by half a column. Turns between world positions, the flat view plane
// (WorldUtils::WorldToViewPos) and integer cell positions (x column, y row), and lists a cell's
// neighbour offsets. Two shared instances exist (CloudUtils::hex and CloudUtils::quad); they hold
// no state. Any thread.
class CloudTopology {
public:
    static constexpr float SIZE = 1.7f;
    static constexpr float WORLD_SCALE = 0.85f;
    static constexpr float CLOUD_RADIUS = 0.765f;
    static constexpr float CLOUD_CLEAR_RADIUS = 0.765f;

    // Column pitch in view units; odd rows are shifted by sizeX / 2.
    const float sizeX;
    // Row pitch in view units.
    const float sizeY;
    // The connection flags a fully connected cell of this kind has.
    const configs::BasicCloudFlags neighbours;

    virtual ~CloudTopology() = default;

    // The offsets to the neighbours of `cloud` (the even-row or the odd-row table of the kind, by
    // the row of `cloud`), in the kind's fixed order. Static tables: never modified.
    virtual std::span<const engine::math::Vector2Int> NeighbourOffsets(engine::math::Vector2Int cloud) const = 0;

    // The view position of a cell's centre: (sizeX·x + sizeX/2 on odd rows, sizeY·y).
    engine::math::Vector2 CloudToViewPos(engine::math::Vector2Int cloudPos) const;
    // The cell whose centre is nearest to a view point. The row at or below the point is found by a
    // single-precision floor; within each of the two candidate rows the column is rounded half to
    // even in double precision; the lower row wins only when strictly nearer.
    engine::math::Vector2Int ViewToCloudPos(engine::math::Vector2 viewPos) const;
    // The column of `row` nearest to the view column `b` (view x over sizeX), rounded half to even
    // in double precision: round(b) on an even row, round(b − 0.5) on an odd one.
    static std::int32_t ColumnInRow(float b, std::int32_t row);
    // ViewToCloudPos of the world position's view position.
    engine::math::Vector2Int GetClosestCloudPos(engine::math::Vector3 worldPos) const;
    // The cloud's centre in the world: its cell's view position at the cloud's config height.
    engine::math::Vector3 WorldPosition(const configs::CloudCursor& cursor) const;
    // The cells touching a circle, lazily: the nearest cell first (always, even outside the
    // radius), then those of its direct neighbours whose centre, at the height of `plane`, lies
    // within `radius` of `position` (all of them with `extended`).
    TouchingClouds GetTouchingClouds(engine::math::Vector3 position, float radius, const TerrainComponent* plane,
                                     bool extended) const;

protected:
    constexpr CloudTopology(float x, float y, configs::BasicCloudFlags flags) : sizeX(x), sizeY(y), neighbours(flags) {}
};

// Six neighbours per cell.
class HexCloudTopology final : public CloudTopology {
public:
    HexCloudTopology() : CloudTopology(1.7f, 0.85f, configs::BasicCloudFlags::NeighboursHex) {}
    std::span<const engine::math::Vector2Int> NeighbourOffsets(engine::math::Vector2Int cloud) const override;

    static constexpr std::array<engine::math::Vector2Int, 6> EvenOffsets{
        {{-1, 0}, {-1, -1}, {0, -1}, {1, 0}, {0, 1}, {-1, 1}}};
    static constexpr std::array<engine::math::Vector2Int, 6> OddOffsets{{{-1, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}}};
};

// Four diagonal neighbours per cell: the cells form a square lattice turned by 45°.
class QuadCloudTopology final : public CloudTopology {
public:
    static constexpr float SQRT2 = 1.41421354f;
    static constexpr float SIZE = 1.6f;
    static constexpr float SIZE_BASE = 2.2627418f;

    QuadCloudTopology() : CloudTopology(SIZE_BASE, SIZE_BASE / 4, configs::BasicCloudFlags::NeighboursQuad) {}
    std::span<const engine::math::Vector2Int> NeighbourOffsets(engine::math::Vector2Int cloud) const override;

    static constexpr std::array<engine::math::Vector2Int, 4> EvenOffsets{{{-1, -1}, {0, -1}, {0, 1}, {-1, 1}}};
    static constexpr std::array<engine::math::Vector2Int, 4> OddOffsets{{{0, -1}, {1, -1}, {1, 1}, {0, 1}}};
};

// The lazy sequence of GetTouchingClouds: each step computes the next cell. A small value; valid
// while its topology lives (the shared instances live for the process).
class TouchingClouds {
public:
    TouchingClouds(const CloudTopology& topology, engine::math::Vector3 position, float radius, float planeHeight,
                   bool extended);

    struct Sentinel {};
    class Iterator {
    public:
        using value_type = engine::math::Vector2Int;
        using difference_type = std::ptrdiff_t;
        explicit Iterator(const TouchingClouds* owner) : owner_(owner) { Advance(); }
        engine::math::Vector2Int operator*() const { return current_; }
        Iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        bool operator==(Sentinel) const { return done_; }

    private:
        void Advance();
        const TouchingClouds* owner_;
        // −1 before the nearest cell, then the index of the next offset to test.
        int step_ = -1;
        bool done_ = false;
        engine::math::Vector2Int current_{};
    };
    Iterator begin() const { return Iterator(this); }
    Sentinel end() const { return {}; }

private:
    const CloudTopology* topology_;
    engine::math::Vector3 position_;
    float radius_;
    float planeHeight_;
    bool extended_;
    engine::math::Vector2Int nearest_;
};

// The two shared topologies and their choice.
class CloudUtils {
public:
    static const HexCloudTopology hex;
    static const QuadCloudTopology quad;

    // quad when `useSquareTopology`, else hex.
    static const CloudTopology& GetTopology(bool useSquareTopology) {
        return useSquareTopology ? static_cast<const CloudTopology&>(quad) : static_cast<const CloudTopology&>(hex);
    }
    static const CloudTopology& GetTopology(const configs::CloudGrid& grid) { return GetTopology(grid.squareTopology); }

    // Between the grid's cell positions and the engine's.
    static engine::math::Vector2Int ToEngine(configs::Vector2Int p) { return {p.x, p.y}; }
    static configs::Vector2Int ToGrid(engine::math::Vector2Int p) { return configs::Vector2Int{.x = p.x, .y = p.y}; }
};

}  // namespace tamrows::client
