/*
 * Pins the edge cases of the sequence helpers: indexes out of range, empty input, duplicates, ties
 * and the number of random draws. Most tests compare results on small literal lists. The shuffle
 * test runs inside InRequest, because it needs the request's generator, and replays the expected
 * draws on a copy of that generator.
 */
#include "shared/configs/catalog/sequence_extensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/framework/core/random.h"
#include "shared/configs/catalog/tests/support/in_request.h"

namespace tamrows {
namespace {

using configs::testing::InRequest;

TEST(SequenceExtensionsTest, LoopedAndClampedAccess) {
    const std::vector<std::string> abc{"a", "b", "c"};
    const std::span<const std::string> span(abc);
    struct Case {
        std::int32_t index;
        const char* looped;
        const char* clamped;
    };
    // With three elements, looping wraps in both directions: -4 lands on 2 (c), -5 on 1 (b) and 7
    // on 1 (b). Clamping sends negative indexes to 0 and those past the end to 2.
    const Case cases[] = {{-1, "c", "a"}, {-4, "c", "a"}, {3, "a", "c"}, {5, "c", "c"}, {-5, "b", "a"}, {7, "b", "c"}, {1, "b", "b"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Extensions::GetLooped(span, c.index), c.looped) << c.index;
        EXPECT_EQ(Extensions::GetClamped(span, c.index), c.clamped) << c.index;
    }
    EXPECT_EQ(Extensions::GetLooped(std::span<const std::string>(), 3), "");
    std::string out = "x";
    EXPECT_FALSE(Extensions::GetChecked(span, 3, out));
    // A failed GetChecked resets the out value to the default, so the earlier x is gone.
    EXPECT_EQ(out, "");
    EXPECT_EQ(Extensions::GetOrDefault(span, -1, std::string("d")), "d");
}

TEST(SequenceExtensionsTest, ShuffleDrawsExactlyTheRequestedPositions) {
    InRequest(99, [] {
        std::vector<int> list{0, 1, 2, 3, 4};
        korv::Random& random = RNG::AsyncRandom();
        // Copying the generator also copies its state, so the reference gives the same numbers
        // that Shuffle is about to draw.
        korv::Random reference = random;
        Extensions::Shuffle(list, 2);
        std::vector<int> expected{0, 1, 2, 3, 4};
        // The positions are settled from the requested count down, 1 and then 0, each swapped with
        // a position drawn from itself to the end. Changing the order or the bounds would change
        // the results for a given seed.
        const int first = reference.Next(1, 5);
        std::swap(expected[1], expected[static_cast<std::size_t>(first)]);
        const int second = reference.Next(0, 5);
        std::swap(expected[0], expected[static_cast<std::size_t>(second)]);
        EXPECT_EQ(list, expected);
        // The next numbers agree only if Shuffle advanced its generator as far as the reference.
        EXPECT_EQ(random.Next(), reference.Next()) << "exactly two draws";

        korv::Random untouched = random;
        std::vector<int> empty;
        Extensions::Shuffle(empty);
        Extensions::Shuffle(list, 0);
        EXPECT_EQ(random.Next(), untouched.Next()) << "no draw";
    });
}

TEST(SequenceExtensionsTest, ListChangesKeepTheirRules) {
    std::vector<int> sorted{1, 5, 9};
    Extensions::AddSorted(sorted, 5);
    // The value 5 is already present, so AddSorted leaves the list alone.
    EXPECT_EQ(sorted, (std::vector<int>{1, 5, 9}));
    Extensions::AddSorted(sorted, 6);
    EXPECT_EQ(sorted, (std::vector<int>{1, 5, 6, 9}));
    EXPECT_FALSE(Extensions::AddUnique(sorted, 6));
    EXPECT_TRUE(Extensions::AddUnique(sorted, 7));
    std::vector<int> five{1, 2, 3, 4, 5};
    Extensions::AddWithSizeLimit(five, 6, 3);
    // One element leaves the front and 6 joins the end. A list already above the limit of 3 thus
    // keeps its length of 5 and is not cut down to 3.
    EXPECT_EQ(five, (std::vector<int>{2, 3, 4, 5, 6}));
}

TEST(SequenceExtensionsTest, BestElementsTakeTheFirstOfEqualKeys) {
    const std::vector<std::string> words{"bb", "aa", "c"};
    const auto length = [](const std::string& w) { return w.size(); };
    EXPECT_EQ(Extensions::HighestOrDefault<std::string>(words, length), "bb");
    EXPECT_EQ(Extensions::LowestOrDefault<std::string>(words, length), "c");
    EXPECT_EQ(Extensions::HighestOrDefault<std::string>(std::vector<std::string>{}, length), "");
    std::vector<std::string> byLength = words;
    Extensions::SortBy(byLength, length);
    // The sort is stable: bb and aa both have length 2 and keep their original order.
    EXPECT_EQ(byLength, (std::vector<std::string>{"c", "bb", "aa"}));
}

TEST(SequenceExtensionsTest, SelectNotNullAndDebugText) {
    const auto selected = Extensions::SelectNotNull<std::shared_ptr<int>>(std::vector<int>{1, 2, 3}, [](int x) {
        return x == 2 ? std::shared_ptr<int>() : std::make_shared<int>(x * 10);
    });
    std::vector<int> values;
    // Dereferencing is fine here because the null made for 2 has been dropped.
    for (const auto& v : selected) values.push_back(*v);
    EXPECT_EQ(values, (std::vector<int>{10, 30}));
    const std::vector<configs::ItemStack> stacks{configs::ItemStack::Cash(1), configs::ItemStack::Experience(2)};
    EXPECT_EQ(Extensions::ToDebugString(stacks), "1 Currency Cash; 2 Experience");
    EXPECT_EQ(Extensions::ToDebugString({}), "");
}

}  // namespace
}  // namespace tamrows
