/*
 * Checks the lookup of markers attached to config members by name and of the optional text
 * attached to a whole config class. Markers live in a ConfigFieldTraits specialisation, outside
 * the config struct. A lookup picks a member's entry, then the marker of the asked type, and gives
 * null or an empty result when there is none.
 */
#include "shared/runtime/config_field_attributes.h"

#include <gtest/gtest.h>

namespace korv {
namespace test {
struct SampleConfig {
    std::int32_t flags = 0;
    float bonus = 0;
    float chance = 0;
};
struct PlainConfig {};
}  // namespace test

// The specialisation must come before the first lookup for SampleConfig, or the primary template
// would be used.
template <>
struct ConfigFieldTraits<test::SampleConfig> {
    static inline const std::vector<ConfigFieldMarkers> fields{
        {"flags", {EnumFlagsAttribute{}}},
        {"bonus", {VisibleIfNotAttribute("flags", 1), PercentageAttribute{}}},
        {"chance", {RangeRangeAttribute{.min = 0.25f, .max = 0.75f}, EditorTextAttribute{"Chance", "Drop chance"}}},
    };
    static inline const std::optional<EditorTextAttribute> editorText{EditorTextAttribute{"Sample", "A sample"}};
};

namespace {

TEST(ConfigFieldAttributesTest, MarkersAreFoundPerMember) {
    const auto* visible = FindConfigFieldAttribute<VisibleIfNotAttribute, test::SampleConfig>("bonus");
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ(visible->flagName, "flags");
    const VisibleIfAttribute& base = *visible;
    // The "not" form inverts its mask, ~1 = -2, and still does when read through the base type.
    EXPECT_EQ(base.GetValueMask(), -2);
    EXPECT_EQ(VisibleIfAttribute("flags", 1).GetValueMask(), 1);

    const auto* range = FindConfigFieldAttribute<RangeRangeAttribute, test::SampleConfig>("chance");
    ASSERT_NE(range, nullptr);
    EXPECT_FLOAT_EQ(range->max, 0.75f);
    EXPECT_EQ((FindConfigFieldAttribute<EditorTextAttribute, test::SampleConfig>("chance")->text), "Chance");
    EXPECT_EQ((FindConfigFieldAttribute<PercentageAttribute, test::SampleConfig>("flags")), nullptr);
    EXPECT_TRUE(GetConfigFieldAttributes<test::SampleConfig>("missing").empty());
    // PlainConfig has no specialisation, so it shows the result for an unmarked class.
    EXPECT_TRUE(GetConfigFieldAttributes<test::PlainConfig>("flags").empty());
}

TEST(ConfigFieldAttributesTest, ClassEditorTextIsOptional) {
    EXPECT_EQ(GetEditorTextAttribute<test::SampleConfig>()->description, "A sample");
    EXPECT_FALSE(GetEditorTextAttribute<test::PlainConfig>().has_value());
}

}  // namespace
}  // namespace korv
