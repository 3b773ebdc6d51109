#pragma once

#include <cstdint>

namespace tamrows::configs {
class GameItem;
class GameItemComponent;
}  // namespace tamrows::configs

namespace tamrows::client {

// A small linear congruential generator whose state is mixed from ids, so that a choice depends
// only on the objects involved (the same cell always gets the same tile). All arithmetic is
// modulo 2^32. A plain value; any thread.
struct PseudoRandom {
    std::uint32_t state = 0;

    // A generator from state 0, or from the given state.
    PseudoRandom() = default;
    explicit PseudoRandom(std::uint32_t initial) : state(initial) {}

    // state = (state + value) × 1664525 + 1013904223; returns the new state as a signed integer.
    std::int32_t Mix(std::int32_t value);
    // Mix of the item's id.
    std::int32_t Mix(const configs::GameItem& item);
    // Mix of the owner's item id (0 for an orphan), then Mix of the component's fileId, in one
    // step: state = (state + ownerId) × 389569705 + fileId × 1664525 + 1196435762.
    std::int32_t Mix(const configs::GameItemComponent& component);
    // state = state × 1664525 + 1013904223; r = state >> 8 (24 bits); returns r mod |n| (in
    // [0, |n|)) for n ≠ 0 and r for n = 0.
    std::int32_t Next(std::int32_t n);
};

}  // namespace tamrows::client
