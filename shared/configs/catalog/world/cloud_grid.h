#pragma once

#include <bit>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/lazy_sequence.h"
#include "shared/configs/catalog/value_types.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/enum_utils.h"
#include "shared/profile/cloud_id.h"
#include "shared/profile/scene_id.h"

namespace tamrows::configs {

// The flags of one cloud cell: its connections to its six neighbours and its marks.
enum class BasicCloudFlags : std::int32_t {
    ConnectUpLeft = 1,
    ConnectUpRight = 2,
    ConnectRight = 4,
    ConnectDownRight = 8,
    ConnectDownLeft = 16,
    ConnectLeft = 32,
    Playable = 64,
    HasGateway = 128,
    OnPlane = 256,
    ContainsObject = 512,
    InRoom = 1024,
    Golden = 2048,
    PropagatePartialVisibiliy = 4096,
    NeighboursHex = 63,
    NeighboursQuad = 27,
};
BOOST_DESCRIBE_ENUM(BasicCloudFlags, ConnectUpLeft, ConnectUpRight, ConnectRight, ConnectDownRight, ConnectDownLeft,
                    ConnectLeft, Playable, HasGateway, OnPlane, ContainsObject, InRoom, Golden, PropagatePartialVisibiliy,
                    NeighboursHex, NeighboursQuad)

// Whether every bit of `bits` is set in `flags`.
constexpr bool HasFlags(BasicCloudFlags flags, BasicCloudFlags bits) noexcept {
    return (static_cast<std::int32_t>(flags) & static_cast<std::int32_t>(bits)) == static_cast<std::int32_t>(bits);
}

// The floor a cloud cell lies on; Main (-1) is the ground.
enum class PlaneId : std::int32_t { Main = -1 };
BOOST_DESCRIBE_ENUM(PlaneId, Main)

// One cell of a cloud grid: its height, floor, flags and the scene objects under it, obstacles first.
struct BasicCloudData {
    float h = 0.0f;
    PlaneId plane = PlaneId::Main;
    BasicCloudFlags flags{};
    // How many of the first entries of objects are obstacles.
    std::int32_t lastObstacle = 0;
    std::vector<SceneId> objects;

    bool playable() const noexcept { return HasFlags(flags, BasicCloudFlags::Playable); }
    bool containsObject() const noexcept { return HasFlags(flags, BasicCloudFlags::ContainsObject); }
    bool golden() const noexcept { return HasFlags(flags, BasicCloudFlags::Golden); }

    BOOST_DESCRIBE_CLASS(BasicCloudData, (), (h, plane, flags, lastObstacle, objects), (), ())
};

// An undirected extra link (a gateway) between two cells.
struct CloudLinkData {
    CloudId p0 = CloudId::None;
    CloudId p1 = CloudId::None;
    BOOST_DESCRIBE_CLASS(CloudLinkData, (), (p0, p1), (), ())
};

class CloudCursor;
class SceneProgress;

// The cloud (fog) grid of a scene: staggered rows of cells from (offsetX, offsetY), one record per
// cell indexed by its id. A row whose absolute y is even holds countX cells, an odd one countX - 1
// drawn half a cell to the right; ids run row by row, left to right. Read-only once loaded; its
// cursors point into it and are valid while it lives. Arithmetic on authored sizes wraps in 32 bits.
class CloudGrid {
public:
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    // Cells of a long row, and the number of rows.
    std::int32_t countX = 0;
    std::int32_t countY = 0;
    // False for the six-neighbour layout, true for the four-neighbour one.
    bool squareTopology = false;
    std::vector<BasicCloudData> clouds;
    std::vector<CloudLinkData> links;
    // The cloud groups open at the start.
    std::vector<CloudId> initialGroups;
    // The cell where the avatar is placed by default.
    CloudId avatarSpawn = CloudId::None;

    // An empty grid (no cells), shared.
    static const CloudGrid& Empty();

    // The cells of the first row: countX - (offsetY & 1).
    std::int32_t firstRowLength() const noexcept { return countX - (offsetY & 1); }
    // The number of cells: (countY / 2) x (2 x countX - 1), plus firstRowLength for an odd countY.
    std::int32_t Length() const noexcept;
    // The exclusive end of the id range; equal to Length.
    std::int32_t Last() const noexcept { return Length(); }
    // The cursor at that id (any id; one outside the records reads as an empty cell).
    CloudCursor operator[](std::int32_t id) const noexcept;
    // The cursor at avatarSpawn.
    CloudCursor avatarDefaultSpawn() const noexcept;

    // The id of the cell at a position; None (-1) outside the grid.
    CloudId CloudPosToCloudId(Vector2Int position) const noexcept;
    // The position of an id (any id; not range-tested).
    Vector2Int CloudIdToCloudPos(std::int32_t id) const noexcept;
    // The connection bits a cell at that position gets by default: all of the layout's, less those
    // toward the outside of the grid.
    BasicCloudFlags GetDefaultCloudFlagsForCloud(Vector2Int position) const noexcept;
    // The valid cells of an integer rectangle (corners normalised), row by row from its minimum y,
    // left to right within a row.
    LazySequence<CloudId> GetCloudsInRect(RectInt rect) const;
    // A copy: the same offsets, counts, topology, avatarSpawn and initialGroups, with copies of the
    // records.
    CloudGrid Clone() const { return *this; }

    // The cursors of the records 0 .. clouds.size() - 1, in id order; no allocation.
    class CursorIterator;
    CursorIterator begin() const noexcept;
    CursorIterator end() const noexcept;

    BOOST_DESCRIBE_CLASS(CloudGrid, (), (offsetX, offsetY, countX, countY, squareTopology, clouds, links, initialGroups, avatarSpawn),
                         (), ())
};

// One cell of a grid: its id and the grid. A small read-only value; walking the grid through
// cursors never allocates. Valid while the grid lives.
class CloudCursor {
public:
    class NeighbourIterator;
    class NeighbourIds;

    CloudCursor(CloudId index, const CloudGrid& grid) noexcept : index_(index), grid_(&grid) {}

    CloudId index() const noexcept { return index_; }
    const CloudGrid& grid() const noexcept { return *grid_; }

    // The cell's record; a record of zeros (no objects, no flags) outside grid.clouds.
    const BasicCloudData& data() const noexcept {
        const auto i = static_cast<std::size_t>(static_cast<std::uint32_t>(index_));
        return i < grid_->clouds.size() ? grid_->clouds[i] : EmptyRecord();
    }
    // grid.CloudIdToCloudPos(index).
    Vector2Int cloudPos() const noexcept { return grid_->CloudIdToCloudPos(static_cast<std::int32_t>(index_)); }
    // A cursor on the same grid at id i.
    CloudCursor WithIndex(std::int32_t i) const noexcept { return CloudCursor(static_cast<CloudId>(i), *grid_); }
    // The scene objects under the cell, obstacles first.
    const std::vector<SceneId>& objects() const noexcept { return data().objects; }
    // The first lastObstacle entries of objects (bounded by the entries there are).
    std::span<const SceneId> obstacles() const noexcept;
    // The neighbour ids, in the order of GetNeighbours.
    NeighbourIds neighbourIter() const noexcept;
    // An iterator before the first neighbour: the connected cells left, down-left, down-right,
    // right, up-right, up-left (ids by constant offsets, not range-tested), then for a gateway cell
    // the other end of every link that names it, in link order.
    NeighbourIterator GetNeighbours() const noexcept;
    // Whether every obstacle of the cell is exceptObstacle or cleared in the progress; true for a
    // cell without obstacles.
    bool IsCleared(const SceneProgress& progress, std::int32_t exceptObstacle) const;

    friend bool operator==(const CloudCursor& a, const CloudCursor& b) noexcept {
        return a.index_ == b.index_ && a.grid_ == b.grid_;
    }

private:
    // The record of zeros read outside the records.
    static const BasicCloudData& EmptyRecord() noexcept;

    CloudId index_;
    const CloudGrid* grid_;
};

// Walks the neighbours of one cell (see CloudCursor::GetNeighbours); a small value, copied freely.
class CloudCursor::NeighbourIterator {
public:
    explicit NeighbourIterator(CloudCursor start) noexcept : cursor(start) {}

    // Moves to the next neighbour; false after the last.
    bool MoveNext() noexcept {
        const auto flags = static_cast<std::int32_t>(cursor.data().flags);
        if (current < -1) {
            // The connection bits of the steps after `current` are the bits below its own; the
            // next step is the highest of them that is set.
            const auto later = static_cast<std::uint32_t>(flags) & ((1u << (-1 - current)) - 1u);
            if (later != 0) {
                current = -static_cast<std::int32_t>(std::bit_width(later));
                return true;
            }
            current = -1;
        }
        return MoveToNextLink(flags);
    }
    // The neighbour moved to (after a MoveNext that answered true): by its offset from the cell
    // for a connection step (wrapping), the link's other end after that; the cell itself before the
    // first MoveNext.
    CloudCursor Current() const noexcept {
        if (current >= 0) return cursor.WithIndex(static_cast<std::int32_t>(nextExtra));
        if (current < -6) return cursor;
        // Steps -6 .. -1 reach left, down-left, down-right, right, up-right and up-left: a row
        // step of countX (down positive) and a cell step of one.
        static constexpr std::int8_t rowStep[6] = {0, 1, 1, 0, -1, -1};
        static constexpr std::int8_t cellStep[6] = {-1, -1, 0, 1, 1, 0};
        const auto k = static_cast<std::size_t>(current + 6);
        const auto offset = static_cast<std::uint32_t>(rowStep[k]) * static_cast<std::uint32_t>(cursor.grid().countX) +
                            static_cast<std::uint32_t>(cellStep[k]);
        return cursor.WithIndex(static_cast<std::int32_t>(static_cast<std::uint32_t>(cursor.index()) + offset));
    }
    // A copy of itself, so that it can be walked again.
    NeighbourIterator GetEnumerator() const noexcept { return *this; }

    // Walks a copy with a range-for loop, yielding the neighbours as cursors.
    struct Sentinel {};
    class Iterator;
    Iterator begin() const noexcept;
    Sentinel end() const noexcept { return {}; }

private:
    // The link phase: moves to the next link naming the cell, when the cell is a gateway.
    bool MoveToNextLink(std::int32_t flags) noexcept;

    CloudCursor cursor;
    // The step: -6 .. -1 test the six connection bits, 0 and above index the links.
    std::int32_t current = -7;
    // The other end of the current link.
    CloudId nextExtra = CloudId::None;
};

// The input iterator of a range-for loop over a copy of a neighbour iterator.
class CloudCursor::NeighbourIterator::Iterator {
public:
    using value_type = CloudCursor;
    using difference_type = std::ptrdiff_t;
    explicit Iterator(NeighbourIterator walk) noexcept : walk_(walk), more_(walk_.MoveNext()) {}
    CloudCursor operator*() const noexcept { return walk_.Current(); }
    Iterator& operator++() noexcept {
        more_ = walk_.MoveNext();
        return *this;
    }
    void operator++(int) noexcept { ++*this; }
    bool operator==(Sentinel) const noexcept { return !more_; }

private:
    NeighbourIterator walk_;
    bool more_;
};

inline CloudCursor::NeighbourIterator::Iterator CloudCursor::NeighbourIterator::begin() const noexcept { return Iterator(*this); }

// The neighbour ids of one cell as a range (see CloudCursor::neighbourIter); no allocation.
class CloudCursor::NeighbourIds {
public:
    explicit NeighbourIds(NeighbourIterator walk) noexcept : walk_(walk) {}

    class Iterator {
    public:
        using value_type = CloudId;
        using difference_type = std::ptrdiff_t;
        explicit Iterator(NeighbourIterator::Iterator inner) noexcept : inner_(inner) {}
        CloudId operator*() const noexcept { return (*inner_).index(); }
        Iterator& operator++() noexcept {
            ++inner_;
            return *this;
        }
        void operator++(int) noexcept { ++*this; }
        bool operator==(NeighbourIterator::Sentinel end) const noexcept { return inner_ == end; }

    private:
        NeighbourIterator::Iterator inner_;
    };
    Iterator begin() const noexcept { return Iterator(walk_.begin()); }
    NeighbourIterator::Sentinel end() const noexcept { return {}; }

private:
    NeighbourIterator walk_;
};

inline CloudCursor::NeighbourIterator CloudCursor::GetNeighbours() const noexcept { return NeighbourIterator(*this); }
inline CloudCursor::NeighbourIds CloudCursor::neighbourIter() const noexcept { return NeighbourIds(GetNeighbours()); }

// The cursors of a grid's records in id order.
class CloudGrid::CursorIterator {
public:
    using value_type = CloudCursor;
    using difference_type = std::ptrdiff_t;
    CursorIterator(const CloudGrid& grid, std::int32_t id) noexcept : grid_(&grid), id_(id) {}
    CloudCursor operator*() const noexcept { return CloudCursor(static_cast<CloudId>(id_), *grid_); }
    CursorIterator& operator++() noexcept {
        ++id_;
        return *this;
    }
    void operator++(int) noexcept { ++*this; }
    friend bool operator==(const CursorIterator& a, const CursorIterator& b) noexcept { return a.id_ == b.id_; }

private:
    const CloudGrid* grid_;
    std::int32_t id_;
};

inline CloudCursor CloudGrid::operator[](std::int32_t id) const noexcept { return CloudCursor(static_cast<CloudId>(id), *this); }
inline CloudCursor CloudGrid::avatarDefaultSpawn() const noexcept { return CloudCursor(avatarSpawn, *this); }
inline CloudGrid::CursorIterator CloudGrid::begin() const noexcept { return CursorIterator(*this, 0); }
inline CloudGrid::CursorIterator CloudGrid::end() const noexcept {
    return CursorIterator(*this, static_cast<std::int32_t>(clouds.size()));
}

}  // namespace tamrows::configs

template <>
struct korv::EnumTraits<tamrows::configs::BasicCloudFlags> {
    static constexpr bool isFlags = true;
    static const char* InspectorName(tamrows::configs::BasicCloudFlags) { return nullptr; }
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BasicCloudData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BasicCloudFlags)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CloudGrid)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CloudLinkData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PlaneId)
