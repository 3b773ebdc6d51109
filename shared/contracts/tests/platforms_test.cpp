/*
 * Checks the conversions between text, raw numbers and the bit sets of Platform and Store, and the
 * tags attached to each store. Members are single bits, so a set is their sum: Ios 1 and MacOs 8
 * make 9. Parsing is strict about names but lets raw numbers through, while listing a set reports
 * named members and drops other bits. The exact exception texts are part of what is checked.
 */
#include "shared/contracts/platforms.h"

#include <gtest/gtest.h>

#include "shared/contracts/errors.h"

namespace quarnel::platforms {
namespace {

// Builds sets that have no enumerator of their own, such as 3 for Ios with Android.
Platform P(std::int32_t raw) { return static_cast<Platform>(raw); }

TEST(PlatformExtensions, FromStringParsesNamesAndRawValues) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // Spaces around names and numbers are ignored, and the order of names does not matter. A
    // number is taken as it is: 200 is 128 + 64 + 8, and 128 belongs to no member.
    const Case cases[] = {
        {"Ios, Android", 3}, {"Ios,Android", 3}, {"  Ios ,  Android ", 3}, {"Editor", 64},
        {"MacOs, Ios", 9},   {"200", 200},       {"-1", -1},             {" +5 ", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PlatformExtensions::FromString(std::string(c.text)), P(c.expected));
    }
}

TEST(PlatformExtensions, FromStringRejectsUnknownCaseAndBlank) {
    struct Case {
        std::optional<std::string> text;
        const char* message;
    };
    // Names are case-sensitive, an empty entry between commas spoils the whole text, and a store
    // name is not a platform. A missing text is reported as null, which keeps it distinct from an
    // empty one.
    const Case cases[] = {
        {"ios", "Can not convert 'ios' to Platform."},
        {"", "Can not convert '' to Platform."},
        {"  ", "Can not convert '  ' to Platform."},
        {"Ios,,Android", "Can not convert 'Ios,,Android' to Platform."},
        {"Apple", "Can not convert 'Apple' to Platform."},
        {std::nullopt, "Can not convert 'null' to Platform."},
    };
    for (const auto& c : cases) {
        try {
            PlatformExtensions::FromString(c.text);
            // Reached only when the call did not throw; without it a wrongly accepted text would
            // pass unnoticed.
            ADD_FAILURE() << c.message;
        } catch (const InvalidEnumArgumentException& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(PlatformExtensions, FromStringArrayJoinsOrRejectsNullAndEmpty) {
    EXPECT_EQ(PlatformExtensions::FromStringArray(std::vector<std::string>{"Ios", "Android"}), P(3));
    try {
        PlatformExtensions::FromStringArray(std::nullopt);
        ADD_FAILURE();
    } catch (const ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "Can not convert null array to Platform.");
        EXPECT_EQ(error.ParamName(), "values");
    }
    try {
        // Handlers are tried in order, so the one for null stands first: an empty array wrongly
        // reported as null is caught there instead of passing as a plain ArgumentException.
        PlatformExtensions::FromStringArray(std::vector<std::string>{});
        ADD_FAILURE();
    } catch (const ArgumentNullException&) {
        ADD_FAILURE() << "empty is not null";
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Can not convert empty array to Platform.");
    }
    // One unknown name rejects the whole array, even though Ios is valid.
    EXPECT_THROW(PlatformExtensions::FromStringArray(std::vector<std::string>{"Ios", "web"}),
                 InvalidEnumArgumentException);
}

TEST(PlatformExtensions, IncludeAndExcludeWorkOnBits) {
    EXPECT_EQ(PlatformExtensions::Include(Platform::Ios, Platform::Android), P(3));
    // Exclusion toggles the member's bits: a member not in the set is added.
    struct Case {
        Platform set;
        Platform member;
        Platform expected;
    };
    const Case cases[] = {
        {Platform::Ios, Platform::Android, P(3)},
        {P(3), Platform::Android, Platform::Ios},
        {P(0), Platform::Web, Platform::Web},
        {P(48), Platform::Web, Platform::Linux},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlatformExtensions::Exclude(c.set, c.member), c.expected) << static_cast<int>(c.set);
        // ExcludeRef changes its argument in place, so it works on a copy and the table entry
        // stays as it was.
        Platform set = c.set;
        PlatformExtensions::ExcludeRef(set, c.member);
        EXPECT_EQ(set, c.expected) << static_cast<int>(c.set);
    }
    Platform set = Platform::Web;
    PlatformExtensions::IncludeRef(set, Platform::Linux);
    EXPECT_EQ(set, P(48));
    EXPECT_EQ(StoreExtensions::Exclude(Store::Apple, Store::Google), static_cast<Store>(3));
    Store stores = static_cast<Store>(3);
    StoreExtensions::ExcludeRef(stores, Store::Google);
    EXPECT_EQ(stores, Store::Apple);
}

TEST(PlatformExtensions, ToArrayKeepsWholeMembersInAscendingOrder) {
    EXPECT_TRUE(PlatformExtensions::ToArray(P(0)).empty());
    EXPECT_TRUE(PlatformExtensions::ToStringArray(P(0)).empty());
    EXPECT_EQ(PlatformExtensions::ToStringArray(P(9)), (std::vector<std::string>{"Ios", "MacOs"}));
    // 130 is 128 + 2; the 128 bit has no member and is left out, so Android alone remains.
    EXPECT_EQ(PlatformExtensions::ToStringArray(P(128 | 2)), (std::vector<std::string>{"Android"}));
    EXPECT_EQ(PlatformExtensions::ToArray(PlatformExtensions::Any()).size(), 7u);
    EXPECT_EQ(PlatformExtensions::ToArray(PlatformExtensions::Any()).back(), Platform::Editor);
    EXPECT_EQ(PlatformExtensions::Any(), P(127));
    EXPECT_TRUE(PlatformExtensions::IsAny(P(127)));
    // 255 contains all seven bits of 127 plus 128, so IsAny asks for the exact set and not merely
    // for one that includes it.
    EXPECT_FALSE(PlatformExtensions::IsAny(P(255)));
}

TEST(StoreExtensions, ParsesNamesAndReadsStoreTags) {
    EXPECT_EQ(StoreExtensions::FromString(std::string("Apple")), Store::Apple);
    EXPECT_EQ(StoreExtensions::Any(), static_cast<Store>(3));
    try {
        StoreExtensions::FromString(std::string("apple"));
        ADD_FAILURE();
    } catch (const InvalidEnumArgumentException& error) {
        EXPECT_STREQ(error.what(), "Can not convert 'apple' to Store.");
    }
    EXPECT_EQ(PlatformAttributeOf(Store::Apple), P(9));
    EXPECT_EQ(BillingAttributeOf(Store::Apple), BillingPlatform::Ios);
    // Vectors compare element by element, so the order of the platforms counts as well.
    EXPECT_EQ(AuthAttributeOf(Store::Google), (std::vector<AuthPlatform>{AuthPlatform::Facebook, AuthPlatform::Googleplay}));
    EXPECT_EQ(ParseAuthPlatform("Gamecenter"), AuthPlatform::Gamecenter);
    // An unknown name gives an empty optional here, whereas FromString throws.
    EXPECT_FALSE(ParseAuthPlatform("gamecenter").has_value());
}

}  // namespace
}  // namespace quarnel::platforms
