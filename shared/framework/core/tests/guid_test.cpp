/*
 * Pins the text and byte forms of Guid. Hyphenated, braced and bare-digit text parse to the same
 * value and print in one lower-case form, while the byte array reverses the first three groups.
 */
#include "shared/framework/core/guid.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace korv {
namespace {

TEST(Guid, TextFormsParseAndPrintLowerCaseHyphenated) {
    const char* forms[] = {
        "6F9619FF-8B86-D011-B42D-00C04FC964FF",
        "{6f9619ff-8b86-d011-b42d-00c04fc964ff}",
        "6f9619ff8b86d011b42d00c04fc964ff",
    };
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        auto guid = Guid::TryParse(form);
        ASSERT_TRUE(guid.has_value());
        EXPECT_EQ(guid->ToString(), "6f9619ff-8b86-d011-b42d-00c04fc964ff");
    }
    // The texts cover empty input, a digit too few, a wrong separator, non-hex characters at
    // either end, a hyphen one place late, braces around bare digits and a last byte outside
    // ASCII.
    for (const char* bad : {"", "6f9619ff-8b86-d011-b42d-00c04fc964f", "6f9619ff_8b86-d011-b42d-00c04fc964ff",
                            "zf9619ff-8b86-d011-b42d-00c04fc964ff", "6f9619ff-8b86-d011-b42d-00c04fc964fg",
                            "6f9619ff8-b86-d011-b42d-00c04fc964ff", "6f9619ff8b86d011b42d00c04fc964f-",
                            "{6f9619ff8b86d011b42d00c04fc964ff}", "6f9619ff-8b86-d011-b42d-00c04fc964f\xc6"}) {
        EXPECT_FALSE(Guid::TryParse(bad).has_value()) << bad;
    }
    EXPECT_THROW(Guid::Parse("nope"), std::invalid_argument);
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
}

TEST(Guid, ByteArrayUsesMixedEndianLayout) {
    const Guid guid = Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
    // The 4-, 2- and 2-byte groups are stored low byte first, so 00112233 becomes 33 22 11 00; the
    // last eight bytes keep text order.
    const std::array<std::uint8_t, 16> expected = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                                   0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    EXPECT_EQ(guid.ToByteArray(), expected);
    EXPECT_EQ(Guid::FromByteArray(expected), guid);
    const std::uint8_t shortArray[3] = {1, 2, 3};
    EXPECT_THROW(Guid::FromByteArray(shortArray), std::invalid_argument);
}

TEST(Guid, NewGuidsAreVersionFourAndDistinct) {
    const Guid a = Guid::NewGuid();
    const Guid b = Guid::NewGuid();
    EXPECT_NE(a, b);
    // Bytes() keeps text order, so the version is the high half of byte 6; ToByteArray would put
    // that byte at index 7.
    EXPECT_EQ(a.Bytes()[6] >> 4, 4);
    EXPECT_EQ(a.Bytes()[8] >> 6, 2);
}

}  // namespace
}  // namespace korv
