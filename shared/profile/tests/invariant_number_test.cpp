/*
 * Compares InvariantNumberText with fixed spellings on both sides of the switch to exponent form.
 * Among doubles 0.0001 stays plain and 0.00001 becomes 1E-05, just as 123456789012345 stays plain
 * and 1e15 becomes 1E+15.
 */
#include "shared/profile/detail/invariant_number.h"

#include <gtest/gtest.h>

#include <limits>

namespace tamrows::detail {
namespace {

TEST(InvariantNumberTest, ShortestTextWithExponentsOutsideTheFixedRange) {
    const std::pair<double, const char*> doubles[] = {
        {0.1, "0.1"},       {1.0, "1"},           {-2.5, "-2.5"},        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},    {1.5e20, "1.5E+20"},  {1.2345678901234568e17, "1.2345678901234568E+17"},  {0.0001, "0.0001"},    {0.00001, "1E-05"},
        {0.0, "0"},         {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const auto& [value, expected] : doubles) EXPECT_EQ(InvariantNumberText(value), expected) << expected;
    // Digit count alone does not choose the form for floats: the eight digits of 16777216 stay
    // plain, while 1e7f turns into 1E+07.
    const std::pair<float, const char*> floats[] = {
        {0.1f, "0.1"}, {1234567.0f, "1234567"}, {1e7f, "1E+07"}, {16777216.0f, "16777216"},
    };
    for (const auto& [value, expected] : floats) EXPECT_EQ(InvariantNumberText(value), expected) << expected;
    EXPECT_EQ(InvariantNumberText(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

}  // namespace
}  // namespace tamrows::detail
