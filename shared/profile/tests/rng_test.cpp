/*
 * Fixes the number sequence of RNG, its stored state, its bounded draws and its seeding, then the
 * weighted choice of RandomSelector. The stored state is part of players' profiles, so State
 * serves as a probe: equal JSON before and after a call means that nothing was drawn. Randomize
 * and RandomSelector take their numbers from the request's own source, so those tests run inside
 * InRequest and repeat the same draws on a korv::Random with the same seed.
 */
#include "shared/profile/rng.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/framework/core/random.h"
#include "shared/framework/core/task.h"
#include "shared/runtime/request_scope.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/random_selector.h"

namespace tamrows {
namespace {

// The state as its stored JSON, to see whether a call drew.
std::string State(const RNG& rng) { return korv::Serialization::ToJsonString(rng); }

// Runs the body inside a request scope with the seed; the scope ends with the task.
template <class F>
korv::Task<void> Scoped(std::int32_t seed, F body) {
    // The scope is a local of the coroutine, so it is open while the body runs and ends when the
    // coroutine finishes.
    auto scope = korv::RequestScope::Begin(nullptr, seed);
    body();
    co_return;
}
// Waits for the task, then checks that no scope is left behind, since one would feed the code that
// follows from the wrong source.
template <class F>
void InRequest(std::int32_t seed, F body) {
    Scoped(seed, std::move(body)).GetResult();
    ASSERT_EQ(korv::RequestScope::Current(), nullptr);
}

TEST(RNGTest, PublishedSeedsGiveTheKnownSequenceWithArithmeticShift) {
    RNG rng;
    // A logical shift in the xorshift step would make the second value 4185567647.
    EXPECT_EQ(rng.Next(), 2079675107u);
    EXPECT_EQ(rng.Next(), 4185338271u);
    EXPECT_EQ(rng.Next(), 975412066u);
}

TEST(RNGTest, StateRoundTripsThroughTheSerializerAndContinuesTheSequence) {
    RNG rng;
    // One draw moves the state away from its defaults; otherwise a copy that read nothing would
    // still match.
    rng.Next();
    const auto bytes = korv::Serialization::Serialize(rng);
    RNG copy;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), copy);
    EXPECT_EQ(State(copy), State(rng));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(copy.Next(), rng.Next());

    // Every member is stored as a 32-bit integer with the same bits; n (0) is left out.
    EXPECT_EQ(State(RNG()), R"({ "x" : 123456789, "y" : 362436000, "z" : 521288629, "c" : 7654321 })");
}

TEST(RNGTest, DegenerateBoundsReturnWithoutADraw) {
    RNG rng;
    const std::string fresh = State(rng);
    EXPECT_EQ(rng.To(0), 0);
    EXPECT_EQ(rng.To(1), 0);
    EXPECT_EQ(rng.To(-5), 0);
    // An IntRange includes both ends, so {3, 3} holds one value. The two-argument form excludes
    // its upper bound, so 7 to 8 also leaves one. With a single possible result there is nothing
    // to draw.
    EXPECT_EQ(rng.Range(IntRange{3, 3}), 3);
    EXPECT_EQ(rng.Range(7, 8), 7);
    // An empty or missing list gives the default value of the element type.
    EXPECT_EQ(rng.Random(std::vector<int>{}), 0);
    EXPECT_EQ(rng.Random(std::vector<int>{42}), 42);
    EXPECT_EQ(rng.Random(std::optional<std::vector<std::string>>{}), "");
    EXPECT_EQ(State(rng), fresh);

    // A bound of 2 is the smallest that draws. The changed state also shows that the probe above
    // would have noticed a draw.
    EXPECT_EQ(rng.To(2), 2079675107 % 2);
    EXPECT_NE(State(rng), fresh);
}

TEST(RNGTest, BoundedDrawsScaleTheOutput) {
    const std::uint32_t first = 2079675107u;
    struct Case {
        std::int32_t (*draw)(RNG&);
        std::int32_t expected;
    };
    // With 2079675107 as the first output, To(1000) gives 107. Range(-10, 10) has 20 values and
    // gives 7 - 10 = -3. The inclusive range 5 to 9 has 5 values and gives 5 + 2 = 7.
    const std::array<Case, 4> cases{{
        {[](RNG& r) { return r.To(1000); }, static_cast<std::int32_t>(first % 1000)},
        {[](RNG& r) { return r.Range(-10, 10); }, static_cast<std::int32_t>(first % 20) - 10},
        {[](RNG& r) { return r.Range(IntRange{5, 9}); }, 5 + static_cast<std::int32_t>(first % 5)},
        // The count wraps to -1, so nothing is drawn and min comes back.
        {[](RNG& r) { return r.Range(INT32_MIN, INT32_MAX); }, INT32_MIN},
    }};
    for (const Case& c : cases) {
        // A new generator for each row makes the row's draw the first of the sequence.
        RNG rng;
        EXPECT_EQ(c.draw(rng), c.expected);
    }

    RNG doubles;
    // The output divided by 2^32 is about 0.4842. The range 2 to 4 therefore gives about 2.968,
    // To(10) about 4.842, and the range 1 to 3 about 1.968.
    EXPECT_DOUBLE_EQ(doubles.NextDouble(), first / 4294967296.0);
    RNG scaled;
    EXPECT_DOUBLE_EQ(scaled.Range(2.0, 4.0), first / (4294967296.0 / 2.0) + 2.0);
    RNG floats;
    EXPECT_FLOAT_EQ(floats.To(10.0f), static_cast<float>(first) / (4294967296.0f / 10.0f));
    RNG floatRange;
    EXPECT_FLOAT_EQ(floatRange.Range(FloatRange{1.0f, 3.0f}), 1.0f + static_cast<float>(first / 4294967296.0) * 2.0f);
}

TEST(RNGTest, FixedVariationIsPureAndFollowsTheFormula) {
    RNG rng;
    const std::string fresh = State(rng);
    // n = 0: 585780060 ^ (7 * 1943723911 + 1052750956) modulo 2^32.
    const std::uint32_t expected = 585780060u ^ (7u * 1943723911u + 1052750956u);
    EXPECT_EQ(rng.FixedVariation(7u), expected);
    EXPECT_EQ(rng.FixedVariation(7), expected);
    // As an unsigned number -1 is 2^32 - 1, so multiplying by it equals subtracting the factor
    // from 0 modulo 2^32.
    EXPECT_EQ(rng.FixedVariation(-1), 585780060u ^ (0u - 1943723911u + 1052750956u));
    EXPECT_FLOAT_EQ(rng.FixedFloat(7), static_cast<float>(expected / 4294967296.0));
    EXPECT_EQ(State(rng), fresh);
}

TEST(RNGTest, RandomizeReseedsFromTheRequestSource) {
    RNG first;
    RNG second;
    InRequest(1234, [&] { first.Randomize(); });
    InRequest(1234, [&] { second.ServerCreate(); });

    korv::Random source(1234);
    // The order of the five draws matters: x, y, z, c, then n. The first four have 1 added, so a
    // drawn 0 is stored as 1, while n is taken as it comes.
    const auto x = static_cast<std::uint32_t>(source.Next()) + 1;
    const auto y = static_cast<std::uint32_t>(source.Next()) + 1;
    const auto z = static_cast<std::uint32_t>(source.Next()) + 1;
    const auto c = static_cast<std::uint32_t>(source.Next()) + 1;
    const auto n = static_cast<std::uint32_t>(source.Next());
    RNG expected;
    // The state is stored as signed 32-bit integers, so the unsigned values are cast before they
    // are printed.
    korv::Serialization::DeserializeFromString(
        "{\"x\": " + std::to_string(static_cast<std::int32_t>(x)) + ", \"y\": " + std::to_string(static_cast<std::int32_t>(y)) +
            ", \"z\": " + std::to_string(static_cast<std::int32_t>(z)) + ", \"c\": " +
            std::to_string(static_cast<std::int32_t>(c)) + ", \"n\": " + std::to_string(static_cast<std::int32_t>(n)) + "}",
        expected);
    EXPECT_EQ(State(first), State(expected));
    EXPECT_EQ(State(second), State(expected));
    // The term with n is now present; in the earlier test n was 0 and it dropped out.
    EXPECT_EQ(first.FixedVariation(7u), 585780060u ^ (n * 1238230339u + 7u * 1943723911u + 1052750956u));
    EXPECT_EQ(first.Next(), second.Next());
}

TEST(RandomSelectorTest, WeightsDecideTheChoice) {
    InRequest(99, [] {
        RandomSelector<char> zeroFirst;
        zeroFirst.Add('A', 0);
        EXPECT_EQ(zeroFirst.count(), 0);
        zeroFirst.Add('B', 5);
        EXPECT_EQ(zeroFirst.selected(), 'B');
        EXPECT_EQ(zeroFirst.count(), 5);

        // An entry of weight 0 must not replace the one before it. Fifty rounds take fifty
        // different draws, so a rare replacement has many chances to show.
        for (int i = 0; i < 50; ++i) {
            RandomSelector<char> zeroSecond;
            zeroSecond.Add('A', 1);
            zeroSecond.Add('B', 0);
            EXPECT_EQ(zeroSecond.selected(), 'A');
        }
        EXPECT_EQ(RandomSelector<char>().selected(), '\0');
    });

    // The draw is the request source's next integer below the running total.
    char chosen = 0;
    InRequest(7, [&] {
        RandomSelector<char> selector;
        selector.Add('A', 3);
        selector.Add('B', 2);
        chosen = selector.selected();
    });
    korv::Random source(7);
    // The second entry brings the total to 3 + 2 = 5 and wins when the draw is below its own
    // weight: 0 or 1 selects B, while 2, 3 or 4 keeps A. The source's first draw is used here, so
    // adding the first entry is expected to draw nothing.
    EXPECT_EQ(chosen, source.Next(5) < 2 ? 'B' : 'A');
}

}  // namespace
}  // namespace tamrows
