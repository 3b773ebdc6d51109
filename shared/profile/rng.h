#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/core/random.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/value_range.h"

namespace tamrows {

// The profile's deterministic random generator: a KISS combination (congruential, xorshift and
// multiply-with-carry steps) whose state is persisted with the profile, so the client running a
// request locally and the server running it draw the same numbers from the same profile. Every draw
// advances the state by one step unless said otherwise. The xorshift step shifts right
// arithmetically (the sign bit is copied in); stored profiles depend on that sequence.
// One request at a time, on the profile's thread.
class RNG : public korv::Module<RNG> {
public:
    // 2^32 in double and in single precision.
    static constexpr double D = 4294967296.0;
    static constexpr float F = 4294967296.0f;

    // The next 32-bit output.
    std::uint32_t Next();
    // The output scaled into [0, 1).
    double NextDouble();
    // The output scaled to single precision (rounded to nearest): [0, 1]; outputs from
    // 4294967168 up give exactly 1.
    float NextFloat();

    // [0, count): the output modulo count; 0 without a draw when count is below 2.
    std::int32_t To(std::int32_t count);
    // [0, max]: float(output) / (F / max); max itself can come out through rounding.
    float To(float max);
    // [0, max): output / (D / max).
    double To(double max);

    // min + To(maxExclusive - min).
    std::int32_t Range(std::int32_t min, std::int32_t maxExclusive);
    // Both ends included: range.min + To(range.max - range.min + 1).
    std::int32_t Range(IntRange range);
    // To(max - min) + min.
    float Range(float min, float max);
    double Range(double min, double max);
    // range.min + NextFloat() * (range.max - range.min).
    float Range(FloatRange range);

    // An element drawn with To(size): T's default for an empty list and the only element of a
    // one-element list, both without a draw.
    template <class T>
    T Random(std::span<const T> list) {
        if (list.empty()) return T{};
        if (list.size() == 1) return list[0];
        return list[static_cast<std::size_t>(To(static_cast<std::int32_t>(list.size())))];
    }
    template <class T>
    T Random(const std::vector<T>& list) {
        return Random(std::span<const T>(list));
    }
    // A null list gives T's default without a draw.
    template <class T>
    T Random(const std::optional<std::vector<T>>& list) {
        return list ? Random(std::span<const T>(*list)) : T{};
    }

    // A stable per-profile variation of the seed; no state change:
    // 585780060 XOR (n * 1238230339 + seed * 1943723911 + 1052750956), wrapping in 32 bits.
    std::uint32_t FixedVariation(std::uint32_t seed) const noexcept;
    std::uint32_t FixedVariation(std::int32_t id) const noexcept;
    // FixedVariation scaled into [0, 1] in single precision; no state change.
    float FixedFloat(std::uint32_t seed) const noexcept;
    float FixedFloat(std::int32_t id) const noexcept;

    // Re-seeds from the request's random source: x, y, z and c each get its next non-negative
    // integer plus 1 (in that order), then n its next one.
    void Randomize();
    // The server's creation hook: Randomize().
    void ServerCreate() override;

    // The current request's seeded source (outside a request, the thread's own); drawing from it
    // never changes the profile.
    static korv::Random& AsyncRandom();

private:
    // Stored as 32-bit integers with the same bits. z and c form the multiply-with-carry state.
    std::uint32_t x = 123456789;
    std::uint32_t y = 362436000;
    std::uint32_t z = 521288629;
    std::uint32_t c = 7654321;
    // The profile's fixed variation number; set only by Randomize.
    std::uint32_t n = 0;

    BOOST_DESCRIBE_CLASS(RNG, (), (), (), (x, y, z, c, n))
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::RNG> {
    static constexpr korv::SharedSerializable sharedSerializable{};
    static constexpr auto serialized = korv::Members("x", "y", "z", "c", "n");
};
