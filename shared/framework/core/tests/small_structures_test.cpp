/*
 * Checks two small enumeration helpers, both stepped with MoveNext and read with Current. Single
 * yields its one element, or nothing when built with true as second argument; ConvertEnumerator
 * runs its function each time Current is read.
 */
#include <vector>

#include <gtest/gtest.h>

#include "shared/framework/core/convert_enumerator.h"
#include "shared/framework/core/single.h"

namespace korv {
namespace {

template <class Range>
std::vector<int> Collect(const Range& range) {
    std::vector<int> values;
    for (int value : range) {
        values.push_back(value);
    }
    return values;
}

TEST(SingleTest, EnumeratesItsOneElementEveryTime) {
    const Single<int> five(5);
    EXPECT_EQ(Collect(five), std::vector<int>{5});
    EXPECT_EQ(Collect(five), std::vector<int>{5});
    EXPECT_TRUE(Collect(Single<int>(5, true)).empty());

    auto enumerator = five.GetEnumerator();
    EXPECT_TRUE(enumerator.MoveNext());
    EXPECT_FALSE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.Current(), 5);
    // Stepping the enumerator leaves the Single itself untouched, which is why it can be walked
    // again.
    EXPECT_FALSE(five.stepped);
    EXPECT_THROW(enumerator.Reset(), NotImplementedException);
}

TEST(ConvertEnumeratorTest, ConvertsOnEveryReadOfCurrent) {
    const std::vector<int> source{1, 2, 3};
    int conversions = 0;
    ConvertEnumerator<int, int> doubled(IteratorEnumerator<const int*>(source.data(), source.data() + source.size()),
                                        [&](int value) {
                                            ++conversions;
                                            return value * 2;
                                        });
    std::vector<int> values;
    while (doubled.MoveNext()) {
        values.push_back(doubled.Current());
        // This second read converts again, as no result is cached: three elements read twice make
        // six conversions.
        doubled.Current();
    }
    EXPECT_EQ(values, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(conversions, 6);

    // Reset goes back to before the first element, so MoveNext has to come before the next read.
    doubled.Reset();
    ASSERT_TRUE(doubled.MoveNext());
    EXPECT_EQ(doubled.Current(), 2);
}

}  // namespace
}  // namespace korv
