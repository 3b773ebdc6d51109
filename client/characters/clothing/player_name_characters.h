#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tamrows::client {

// Whether a typed character may enter a player name, by its Unicode general category: refused
// are the non-spacing (combining) marks, surrogates, modifier symbols and other symbols (emoji),
// and also control, format (bidirectional overrides, zero-width joiners and spaces), private-use
// and unassigned code points, which would otherwise reach a name other players see. Any thread.
bool PlayerNameAllows(char32_t character);

// The name field's validator (engine::ui::TextInput::validator): the character when
// PlayerNameAllows it, else none (the character is dropped).
std::optional<char32_t> ValidatePlayerNameCharacter(const std::string& text, std::size_t index, char32_t character);

// Whether the name is empty or only white space (Unicode White_Space); invalid UTF-8 is not white
// space. Any thread.
bool IsBlankPlayerName(const std::string& name);

}  // namespace tamrows::client
