#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "shared/framework/core/arithmetic.h"

namespace tamrows::client {

// The hash of a chunk position: both coordinates packed into one word (the table's prime bucket
// count mixes them).
struct ChunkPosHash {
    std::size_t operator()(engine::math::Vector2Int pos) const noexcept {
        return static_cast<std::size_t>((std::uint64_t{static_cast<std::uint32_t>(pos.x)} << 32) |
                                        static_cast<std::uint32_t>(pos.y));
    }
};

// A spatial hash of items in the plane, bucketed into square chunks of edge `size` centred on its
// multiples, for finding the items near a rectangle (the caller filters the candidates exactly).
// Main thread.
template <class T>
class ChunkMap {
public:
    using Chunks = std::unordered_map<engine::math::Vector2Int, std::vector<T>, ChunkPosHash>;

    explicit ChunkMap(float size) : size_(size) {}

    float size() const { return size_; }
    const Chunks& chunks() const { return chunks_; }

    // (round(x ÷ size), round(y ÷ size)), halves to even; a size of 0 sends every point to the one
    // chunk that the runtime's conversion of a non-finite value gives.
    engine::math::Vector2Int ToChunkPos(engine::math::Vector2 pos) const {
        return {korv::RoundToInt32(static_cast<double>(pos.x) / size_),
                korv::RoundToInt32(static_cast<double>(pos.y) / size_)};
    }

    void Add(engine::math::Vector2 position, T value) { chunks_[ToChunkPos(position)].push_back(std::move(value)); }

    // Removes the first equal value from the chunk of `position` when it exists; empty chunks stay.
    void Remove(engine::math::Vector2 position, const T& value) {
        const auto found = chunks_.find(ToChunkPos(position));
        if (found == chunks_.end()) return;
        auto& items = found->second;
        const auto item = std::find(items.begin(), items.end(), value);
        if (item != items.end()) items.erase(item);
    }

    void Clear() { chunks_.clear(); }

    // The items of the chunk that holds `position`, in the order they were added (empty when that
    // chunk does not exist): a view into the map, with no copy, valid until the map next changes.
    std::span<const T> ItemsAt(engine::math::Vector2 position) const { return ChunkItems(ToChunkPos(position)); }

    // Appends the items of every existing chunk from the chunk of (rect.x, rect.y) to that of
    // (rect.x + width, rect.y + height), both inclusive, chunk x in the outer loop and y in the
    // inner one. A span of more chunks than the map holds walks the map instead (in the same
    // order), so a huge or inverted-infinite rectangle costs no more than the map's size. (The
    // name keeps its historical spelling, which callers use.)
    void PopuplateCandidates(engine::math::Rect rect, std::vector<T>& candidates) const {
        if (chunks_.empty()) return;
        const engine::math::Vector2Int from = ToChunkPos({rect.x, rect.y});
        // A point (or a rectangle inside one chunk) asks one chunk: the common query.
        const engine::math::Vector2Int to =
            rect.width == 0 && rect.height == 0 ? from : ToChunkPos({rect.x + rect.width, rect.y + rect.height});
        if (from == to) {
            AppendChunk(from, candidates);
            return;
        }
        const std::int64_t columns = std::int64_t{to.x} - from.x + 1, rows = std::int64_t{to.y} - from.y + 1;
        if (columns <= 0 || rows <= 0) return;
        if (static_cast<unsigned __int128>(columns) * static_cast<unsigned __int128>(rows) > chunks_.size()) {
            PopulateBySweep(from, to, candidates);
            return;
        }
        for (std::int64_t x = from.x; x <= to.x; ++x) {
            for (std::int64_t y = from.y; y <= to.y; ++y) {
                AppendChunk({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}, candidates);
            }
        }
    }

private:
    std::span<const T> ChunkItems(engine::math::Vector2Int pos) const {
        const auto found = chunks_.find(pos);
        if (found == chunks_.end()) return {};
        return found->second;
    }

    void AppendChunk(engine::math::Vector2Int pos, std::vector<T>& candidates) const {
        const std::span<const T> items = ChunkItems(pos);
        candidates.insert(candidates.end(), items.begin(), items.end());
    }

    void PopulateBySweep(engine::math::Vector2Int from, engine::math::Vector2Int to, std::vector<T>& candidates) const {
        std::vector<const typename Chunks::value_type*> inside;
        for (const auto& chunk : chunks_) {
            const engine::math::Vector2Int pos = chunk.first;
            if (pos.x >= from.x && pos.x <= to.x && pos.y >= from.y && pos.y <= to.y) inside.push_back(&chunk);
        }
        std::sort(inside.begin(), inside.end(), [](const auto* a, const auto* b) {
            return a->first.x != b->first.x ? a->first.x < b->first.x : a->first.y < b->first.y;
        });
        for (const auto* chunk : inside) candidates.insert(candidates.end(), chunk->second.begin(), chunk->second.end());
    }

    float size_ = 1;
    Chunks chunks_;
};

}  // namespace tamrows::client
