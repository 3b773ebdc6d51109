/*
 * Filters player names by code point with ICU's character data, refusing some categories as they
 * are typed and checking the finished UTF-8 name for blankness.
 */
#include "client/characters/clothing/player_name_characters.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace tamrows::client {

bool PlayerNameAllows(char32_t character) {
    switch (static_cast<UCharCategory>(u_charType(static_cast<UChar32>(character)))) {
        case U_NON_SPACING_MARK:
        case U_SURROGATE:
        case U_MODIFIER_SYMBOL:
        case U_OTHER_SYMBOL:
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
            return false;
        default:
            return true;
    }
}

std::optional<char32_t> ValidatePlayerNameCharacter(const std::string&, std::size_t, char32_t character) {
    if (!PlayerNameAllows(character)) return std::nullopt;
    return character;
}

bool IsBlankPlayerName(const std::string& name) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    const auto length = static_cast<std::int32_t>(name.size());
    std::int32_t at = 0;
    while (at < length) {
        UChar32 character = 0;
        // Moves `at` past one whole sequence, so the loop ends even on broken bytes, and yields a
        // negative value for an ill-formed one, which the next check tests before the white-space
        // lookup.
        U8_NEXT(bytes, at, length, character);
        if (character < 0 || !u_isUWhiteSpace(character)) return false;
    }
    // An empty name skips the loop and arrives here.
    return true;
}

}  // namespace tamrows::client
