#pragma once

#include <string>
#include <string_view>

namespace korv::localization::detail {

// Lower-cases a UTF-8 text with the invariant culture's simple case mapping for the Latin,
// Greek and Cyrillic letters; other characters (and malformed bytes) are copied unchanged.
std::string ToLowerInvariant(std::string_view text);

// True when the UTF-8 text holds a character of the CJK Unified Ideographs block (U+4E00-U+9FFF).
bool ContainsCjkUnifiedIdeograph(std::string_view text);

// Appends the UTF-8 form of a code point (an invalid one becomes U+FFFD).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace korv::localization::detail
