#pragma once

#include <cstddef>
#include <string_view>

namespace korv {

// The length in UTF-16 code units of a UTF-8 text, the unit text lengths are counted in: one per
// character, two for characters beyond the basic plane; a byte that starts no complete sequence
// counts as one replacement character. Any thread.
std::size_t Utf16Length(std::string_view text) noexcept;

}  // namespace korv
