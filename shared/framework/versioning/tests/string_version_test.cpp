/*
 * Pins down how StringVersion parses, prints, compares and hashes. The parsing tests cover the
 * split at the first and last dash and the exception type for each kind of bad input. The
 * remaining tests fix which fields count: equality uses prefix, value and pipeline, while ordering
 * uses the pipeline alone.
 */
#include "shared/framework/versioning/string_version.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

struct ParseCase {
    const char* text;
    std::optional<std::string> prefix;
    std::string value;
    std::int32_t pipeline;
};

TEST(StringVersionTest, ParsesTwoThreeAndMoreParts) {
    const ParseCase cases[] = {
        {"1.45.0-1203", std::nullopt, "1.45.0", 1203},
        {"release-1.45.0-1203", "release", "1.45.0", 1203},
        {"a-b-c-17", "a", "b-c", 17},
        {"p-x-y-z--5", "p", "x-y-z-", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto version = StringVersion::FromString(c.text);
        ASSERT_TRUE(version.has_value());
        EXPECT_EQ(version->Prefix(), c.prefix);
        EXPECT_EQ(version->Value(), c.value);
        EXPECT_EQ(version->Pipeline(), c.pipeline);
        EXPECT_FALSE(version->Alias().has_value());
    }
}

TEST(StringVersionTest, TextWithoutSeparatorFailsWithPartCount) {
    try {
        StringVersion::FromString("1.45.0");
        FAIL() << "expected a parse failure";
    } catch (const FormatException& error) {
        // Without a dash the whole text counts as one part, hence the '1' in the message.
        EXPECT_STREQ(error.what(), "Failed to parse version '1.45.0' - contain '1' parts");
    }
}

TEST(StringVersionTest, BadPipelineOrBlankValueFails) {
    EXPECT_THROW(StringVersion::FromString("1.45-12x"), FormatException);
    // Nothing follows the dash, so the pipeline text is empty and fails as a number.
    EXPECT_THROW(StringVersion::FromString("1.45-"), FormatException);
    try {
        // The text as a whole is not blank, so it gets past the nullopt check; it then splits into
        // value " " and pipeline 12, and the constructor rejects the value.
        StringVersion::FromString(" -12");
        FAIL() << "expected an argument failure";
    } catch (const ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), "value");
        EXPECT_STREQ(error.what(), "String version can not be null or empty.");
    }
}

TEST(StringVersionTest, BlankOrAbsentTextGivesNothing) {
    EXPECT_FALSE(StringVersion::FromString("   ").has_value());
    EXPECT_FALSE(StringVersion::FromString("").has_value());
    EXPECT_FALSE(StringVersion::FromNullable(std::optional<std::string>{}).has_value());
    EXPECT_FALSE(ToText(std::nullopt).has_value());
}

TEST(StringVersionTest, AliasIsIgnoredByEqualityAndHash) {
    const StringVersion a("1.0", "rel", 3, "first");
    const StringVersion b("1.0", "rel", 3, "second");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_FALSE(a == StringVersion("1.0", "rel", 4));
    // An absent prefix is a distinct value for equality, not a wildcard.
    EXPECT_FALSE(a == StringVersion("1.0", std::nullopt, 3));
}

TEST(StringVersionTest, PrintsAndParsesBack) {
    for (const StringVersion& v : {StringVersion("1.45.0", std::nullopt, 1203), StringVersion("2.0", "beta", 7)}) {
        const auto text = v.ToString();
        EXPECT_EQ(StringVersion::FromString(std::string_view(text)), v) << text;
    }
    EXPECT_EQ(StringVersion("1.0", std::nullopt, 5).ToString(), "1.0-5");
    // A blank prefix is left out of the printed form, so parsing "1.0-5" again gives an absent
    // prefix rather than " ".
    EXPECT_EQ(StringVersion("1.0", " ", 5).ToString(), "1.0-5");
    EXPECT_EQ(StringVersion("1.0", "rel", 5).ToString(), "rel-1.0-5");
}

TEST(StringVersionTest, OrdersByPipelineOnly) {
    const StringVersion low("9.9", std::nullopt, 1);
    const StringVersion high("1.0", std::nullopt, 2);
    EXPECT_EQ(low.CompareTo(high), -1);
    EXPECT_EQ(high.CompareTo(low), 1);
    // A result of 0 means the same pipeline, not equality: the values 1.0 and 0.1 differ here.
    EXPECT_EQ(high.CompareTo(StringVersion("0.1", std::nullopt, 2)), 0);
    // The cast selects the pointer overload, the one that checks for null before comparing.
    EXPECT_THROW(low.CompareTo(static_cast<const Version<std::string>*>(nullptr)), ArgumentException);
}

}  // namespace
}  // namespace korv
