/*
 * Mixes ids into one 32-bit state and draws numbers from it. The order of the calls matters: the
 * same values mixed in another order generally lead to another state.
 */
#include "client/visuals/math/pseudo_random.h"

#include <cstdlib>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/game_item_component.h"

namespace tamrows::client {

namespace {

constexpr std::uint32_t kMultiplier = 1664525u;
constexpr std::uint32_t kIncrement = 1013904223u;
// Two mixing steps folded into one: kMultiplier² and kIncrement × (kMultiplier + 1), modulo 2^32.
constexpr std::uint32_t kSquaredMultiplier = 389569705u;
constexpr std::uint32_t kFoldedIncrement = 1196435762u;
static_assert(kSquaredMultiplier == static_cast<std::uint32_t>(kMultiplier * kMultiplier));
static_assert(kFoldedIncrement == static_cast<std::uint32_t>(kIncrement * kMultiplier + kIncrement));

// Unsigned wrap-around is defined where signed overflow is not; −1 becomes 2^32 − 1, so adding it
// subtracts one.
std::uint32_t U(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

std::int32_t PseudoRandom::Mix(std::int32_t value) {
    state = (state + U(value)) * kMultiplier + kIncrement;
    return static_cast<std::int32_t>(state);
}

std::int32_t PseudoRandom::Mix(const configs::GameItem& item) { return Mix(static_cast<std::int32_t>(item.itemId)); }

std::int32_t PseudoRandom::Mix(const configs::GameItemComponent& component) {
    const auto ownerId = static_cast<std::int32_t>(configs::ToItemId(component.owner));
    const auto fileId = static_cast<std::int32_t>(component.fileId);
    // Expands ((state + owner) × m + c + file) × m + c, so the result equals two single Mix calls,
    // owner first.
    state = (state + U(ownerId)) * kSquaredMultiplier + U(fileId) * kMultiplier + kFoldedIncrement;
    return static_cast<std::int32_t>(state);
}

std::int32_t PseudoRandom::Next(std::int32_t n) {
    state = state * kMultiplier + kIncrement;
    // The low bits of such a generator repeat with short periods, so they are dropped.
    const auto r = static_cast<std::int64_t>(state >> 8);
    if (n == 0) return static_cast<std::int32_t>(r);
    // The 64-bit absolute value also holds for the smallest int32, whose negation does not fit 32
    // bits.
    return static_cast<std::int32_t>(r % std::llabs(n));
}

}  // namespace tamrows::client
