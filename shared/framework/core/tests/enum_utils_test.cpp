/*
 * Exercises EnumUtils on two enums that differ where its behaviour branches. ClothingGroup has a
 * negative member and gaps between its values, while Tags is marked as flags and gives one member
 * its own inspector name. The tests cover the value tables, parsing, and the names shown for
 * single, combined and unnamed values.
 */
#include "shared/framework/core/enum_utils.h"

#include <gtest/gtest.h>

namespace korv::test {

enum class ClothingGroup : std::int32_t { None = -1, Hairs = 0, Top = 1, Bottom = 2, Shoes = 3, Hat = 8 };
BOOST_DESCRIBE_ENUM(ClothingGroup, None, Hairs, Top, Bottom, Shoes, Hat)

enum class Tags : std::int32_t { Empty = 0, Quest = 1, Boss = 2, Hidden = 4 };
BOOST_DESCRIBE_ENUM(Tags, Empty, Quest, Boss, Hidden)

}  // namespace korv::test

namespace korv {

// Must be declared before anything instantiates EnumTraits for Tags. A null name makes
// GetInspectorName fall back to the text form.
template <>
struct EnumTraits<test::Tags> {
    static constexpr bool isFlags = true;
    static const char* InspectorName(test::Tags value) { return value == test::Tags::Boss ? "Boss node" : nullptr; }
};

namespace {

using test::ClothingGroup;
using test::Tags;

TEST(EnumUtilsTest, ValueTablesOrderNegativeValuesLast) {
    using U = EnumUtils<ClothingGroup>;
    // None is declared first but comes last, which is the order of the values read as unsigned: -1
    // becomes the largest.
    EXPECT_EQ(U::AllValues(), (std::vector<ClothingGroup>{ClothingGroup::Hairs, ClothingGroup::Top, ClothingGroup::Bottom,
                                                          ClothingGroup::Shoes, ClothingGroup::Hat, ClothingGroup::None}));
    EXPECT_EQ(U::NonNegativeValues(), (std::vector<ClothingGroup>{ClothingGroup::Hairs, ClothingGroup::Top,
                                                                  ClothingGroup::Bottom, ClothingGroup::Shoes, ClothingGroup::Hat}));
    EXPECT_EQ(U::Last(), ClothingGroup::Hat);
    // Length is the last non-negative value plus one, not a member count: Hat is 8, so 9.
    EXPECT_EQ(U::Length(), 9);
    EXPECT_NE(&U::NonNegativeValues(), &U::AllValues());

    // With no negative member both calls return the same table object, not merely equal ones.
    EXPECT_EQ(&EnumUtils<Tags>::NonNegativeValues(), &EnumUtils<Tags>::AllValues());
    EXPECT_EQ(EnumUtils<Tags>::Length(), 5);
}

TEST(EnumUtilsTest, ParsesNamesListsAndNumbers) {
    using U = EnumUtils<Tags>;
    EXPECT_EQ(U::Parse("Boss"), Tags::Boss);
    // Names in a list are trimmed and their bits combined: 1 | 4 is 5.
    EXPECT_EQ(U::Parse(" Quest , Hidden "), static_cast<Tags>(5));
    EXPECT_EQ(U::Parse("6"), static_cast<Tags>(6));
    EXPECT_EQ(EnumUtils<ClothingGroup>::Parse("-1"), ClothingGroup::None);
    EXPECT_EQ(U::Parse("boss", true), Tags::Boss);
    EXPECT_THROW(U::Parse("boss"), ArgumentException);
    EXPECT_THROW(U::Parse("  "), ArgumentException);
    EXPECT_THROW(U::Parse("Quest,Nope"), ArgumentException);

    EXPECT_EQ(U::ParseOrDefault("Nope", Tags::Hidden), Tags::Hidden);
    EXPECT_EQ(U::ParseOrDefault("Nope", std::nullopt), std::nullopt);
    // The last argument turns on ignoring case; without it "hidden" matches nothing and the
    // default comes back.
    EXPECT_EQ(U::ParseOrDefault("hidden", Tags::Empty, false), Tags::Empty);
    EXPECT_EQ(U::ParseOrDefault("hidden", Tags::Empty, true), Tags::Hidden);
}

TEST(EnumUtilsTest, InspectorNameFallsBackToTextForm) {
    using U = EnumUtils<Tags>;
    EXPECT_EQ(U::GetInspectorName(Tags::Boss), "Boss node");
    EXPECT_EQ(U::GetInspectorName(Tags::Quest), "Quest");
    // 3 splits into 1 | 2 and is written with the plain member names, so "Boss node" does not
    // appear. 16 matches no member and stays a number.
    EXPECT_EQ(U::GetInspectorName(static_cast<Tags>(3)), "Quest, Boss");
    EXPECT_EQ(U::GetInspectorName(static_cast<Tags>(16)), "16");
    EXPECT_EQ(EnumUtils<ClothingGroup>::GetInspectorName(static_cast<ClothingGroup>(5)), "5");
}

}  // namespace
}  // namespace korv
