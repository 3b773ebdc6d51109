/*
 * Checks conversions between numeric ids and text. An ItemId becomes eight hex digits, or the text
 * a lookup supplies, and is read back from hex; a FileId uses signed decimal. The lookup is shared
 * state that ToKeyString consults, so the test that installs one also clears it.
 */
#include "shared/framework/core/item_id_extensions.h"

#include <gtest/gtest.h>

#include "shared/framework/core/string_converter.h"
#include "shared/framework/versioning/version_errors.h"

namespace korv {
namespace {

using ItemIdExtensions::ToItemId;
using ItemIdExtensions::ToKeyString;

TEST(ItemIdExtensionsTest, KeyStringIsEightUpperCaseHexDigits) {
    // Negative ids print as their 32-bit two's complement pattern, and 6699 is 0x1A2B padded with
    // zeros. The minimum is spelled as a subtraction because 0x80000000 does not fit a signed
    // 32-bit int.
    const std::pair<std::int32_t, const char*> cases[] = {
        {6699, "00001A2B"}, {0, "00000000"}, {-1, "FFFFFFFF"}, {0x7FFFFFFF, "7FFFFFFF"}, {-0x7FFFFFFF - 1, "80000000"},
    };
    for (const auto& [id, key] : cases) {
        EXPECT_EQ(ToKeyString(static_cast<ItemId>(id)), key);
        EXPECT_EQ(ToItemId(key), static_cast<ItemId>(id)) << key;
    }
}

TEST(ItemIdExtensionsTest, ReadsOnlyTheFirstEightCharacters) {
    EXPECT_EQ(ToItemId("00001A2BXYZ"), static_cast<ItemId>(6699));
    // Seven characters are too few, which gives None and not an exception.
    EXPECT_EQ(ToItemId("0001A2B"), ItemId::None);
    EXPECT_EQ(ToItemId(""), ItemId::None);
    // Lower-case digits are not rejected: 'b' counts as 98 - 55 = 43.
    EXPECT_EQ(ToItemId("0000000b"), static_cast<ItemId>(43));
}

TEST(ItemIdExtensionsTest, LoadedKeyTextWinsWhenNotEmpty) {
    // The lookup has three answers: a text, an empty text and no text. The last two both fall back
    // to the hex form.
    ItemIdExtensions::SetKeyTextLookup([](ItemId id) -> std::optional<std::string> {
        if (id == static_cast<ItemId>(1)) return "wood";
        if (id == static_cast<ItemId>(2)) return "";
        return std::nullopt;
    });
    EXPECT_EQ(ToKeyString(static_cast<ItemId>(1)), "wood");
    EXPECT_EQ(ToKeyString(static_cast<ItemId>(2)), "00000002");
    EXPECT_EQ(ToKeyString(static_cast<ItemId>(3)), "00000003");
    // An empty function removes the lookup, so id 1 is hex again for later tests too.
    ItemIdExtensions::SetKeyTextLookup({});
    EXPECT_EQ(ToKeyString(static_cast<ItemId>(1)), "00000001");
}

TEST(StringConverterTest, ItemAndFileIdsConvertBothWays) {
    const ItemIdConverter items;
    const StringConverter& untyped = items;
    EXPECT_EQ(untyped.ConvertToText(static_cast<ItemId>(6699)), "00001A2B");
    EXPECT_EQ(std::any_cast<ItemId>(untyped.ConvertFromText("00001A2B")), static_cast<ItemId>(6699));

    const FileIdConverter files;
    EXPECT_EQ(files.To(static_cast<FileId>(-42)), "-42");
    EXPECT_EQ(files.From("17"), static_cast<FileId>(17));
    // A is a hex digit but not a decimal one, and 99999999999 exceeds 32 bits; both raise the same
    // exception.
    EXPECT_THROW(files.From("1A"), FormatException);
    EXPECT_THROW(files.From("99999999999"), FormatException);
}

}  // namespace
}  // namespace korv
