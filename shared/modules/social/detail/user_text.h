#pragma once

#include <cstddef>
#include <string_view>

namespace tamrows::modules::detail {

// Whether a text a player typed for others to see (a nick, a manor name) may be stored: valid
// UTF-8, no control character (U+0000-U+001F, U+007F-U+009F) and at most `maxUtf16Units` UTF-16
// code units (a character outside the basic plane counts two). Any thread.
bool IsAcceptableUserText(std::string_view text, std::size_t maxUtf16Units);

}  // namespace tamrows::modules::detail
