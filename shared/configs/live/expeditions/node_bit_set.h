#pragma once

#include <cstdint>

namespace tamrows::configs {

// A set of up to 32 flags kept in a record's int counter (bit i for entry i of a node's list).
// Every operation is defined for every index: an index outside 0..31 is never set and cannot be
// set, so a list longer than the set never reads or writes a neighbouring flag. The bits are
// handled as unsigned, so bit 31 behaves like every other.
class NodeBitSet {
public:
    // The number of flags the set holds.
    static constexpr std::int32_t Capacity = 32;

    // Whether flag `index` is set; false outside the set.
    static constexpr bool IsSet(std::int32_t bits, std::int32_t index) noexcept {
        if (!Holds(index)) return false;
        return (static_cast<std::uint32_t>(bits) >> index & 1u) != 0;
    }
    // `bits` with flag `index` set; unchanged outside the set.
    static constexpr std::int32_t With(std::int32_t bits, std::int32_t index) noexcept {
        if (!Holds(index)) return bits;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) | 1u << index);
    }
    // The number of set flags among the first `count` (clamped to 0..Capacity); higher flags are
    // ignored.
    static constexpr std::int32_t CountLow(std::int32_t bits, std::int32_t count) noexcept {
        std::int32_t result = 0;
        for (std::int32_t i = 0; i < count && i < Capacity; ++i) result += IsSet(bits, i) ? 1 : 0;
        return result;
    }
    // Whether flag `index` can be kept in the set.
    static constexpr bool Holds(std::int32_t index) noexcept { return index >= 0 && index < Capacity; }
};

}  // namespace tamrows::configs
