/*
 * Checks the sequence helpers across the three version kinds, whose CompareTo differs: text
 * versions order by pipeline, the other two by value. The inputs are chosen so that ordering by
 * the wrong field would pick another element. Absent elements, exact prefix matching and group
 * order are covered too, followed by parsing of numeric and dotted versions.
 */
#include "shared/framework/versioning/version_extensions.h"

#include <memory>

#include <gtest/gtest.h>

#include "shared/framework/versioning/number_version.h"
#include "shared/framework/versioning/semantic_version.h"
#include "shared/framework/versioning/string_version.h"

namespace korv {
namespace {

// Dereferences the result unchecked, so the text must not be blank; malformed text throws from
// FromString instead.
StringVersion SV(const char* text) { return *StringVersion::FromString(text); }

TEST(VersionExtensionsTest, LatestAndOldestFollowEachKindsOrder) {
    // The pipelines are 1, 7 and 3, so "1.0" is the latest although "9.0" has the larger-looking
    // value; the nullopt in between is skipped.
    const std::vector<std::optional<StringVersion>> strings{SV("9.0-1"), std::nullopt, SV("1.0-7"), SV("5.0-3")};
    EXPECT_EQ(VersionExtensions::Latest(strings)->Value(), "1.0");
    EXPECT_EQ(VersionExtensions::Oldest(strings)->Value(), "9.0");

    const std::vector<NumberVersion> numbers{NumberVersion(3, std::nullopt, 9), NumberVersion(12, std::nullopt, 1)};
    // 12 wins with pipeline 1 over 3 with pipeline 9, because numbers compare by value.
    EXPECT_EQ(VersionExtensions::Latest(numbers)->Value(), 12);

    const std::vector<SemanticVersion> dotted{*SemanticVersion::FromString("1.2.0-5"),
                                              *SemanticVersion::FromString("1.10-1"),
                                              *SemanticVersion::FromString("1.2-9")};
    // Components compare as numbers, so 10 beats 2 in the second place, where a text comparison
    // would put "1.10" before "1.2".
    EXPECT_EQ(VersionExtensions::Latest(dotted)->Value().ToString(), "1.10");
    // 1.2 is older than 1.2.0 because its absent build is held as -1, below 0.
    EXPECT_EQ(VersionExtensions::Oldest(dotted)->Value().ToString(), "1.2");

    EXPECT_FALSE(VersionExtensions::Latest(std::vector<StringVersion>{}).has_value());
    // A sequence holding nothing but null pointers reduces to nullopt, the same as an empty one.
    const std::vector<const StringVersion*> nulls{nullptr};
    EXPECT_FALSE(VersionExtensions::Oldest(nulls).has_value());
}

TEST(VersionExtensionsTest, GroupsBuildsOfOneVersion) {
    const std::vector<StringVersion> versions{SV("1.0-1"), SV("1.0-2"), SV("1.1-3")};
    const auto groups = VersionExtensions::Group(versions);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].value, "1.0");
    EXPECT_FALSE(groups[0].prefix.has_value());
    ASSERT_EQ(groups[0].versions.size(), 2u);
    EXPECT_EQ(groups[0].versions[1].Pipeline(), 2);
    EXPECT_EQ(groups[1].value, "1.1");
    EXPECT_EQ(groups[1].versions.size(), 1u);
}

TEST(VersionExtensionsTest, FiltersByExactPrefixAndValue) {
    const std::vector<StringVersion> versions{SV("rel-1.0-1"), SV("1.0-2"), SV("Rel-1.0-3"), SV("rel-1.0-4")};
    const auto released = VersionExtensions::Filter(versions, std::optional<std::string>("rel"), std::string("1.0"));
    // "Rel" differs from "rel" by letter case and is left out, as is the version without a prefix.
    ASSERT_EQ(released.size(), 2u);
    EXPECT_EQ(released[0].Pipeline(), 1);
    EXPECT_EQ(released[1].Pipeline(), 4);
    EXPECT_EQ(VersionExtensions::Filter(versions, std::nullopt, std::string("1.0")).size(), 1u);
}

TEST(NumberAndSemanticVersionTest, ParseAndPrint) {
    EXPECT_EQ(NumberVersion::FromString("beta-12-3")->ToString(), "beta-12-3");
    EXPECT_THROW(NumberVersion::FromString("x-3"), FormatException);
    EXPECT_EQ(SemanticVersion::FromString("1.2.3.4-8")->Value(), (DottedVersion{1, 2, 3, 4}));
    // The value "1" has a single component, one short of the minimum.
    EXPECT_THROW(SemanticVersion::FromString("1-8"), FormatException);
    EXPECT_FALSE(SemanticVersion::FromString(" ").has_value());
}

}  // namespace
}  // namespace korv
