#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korv {

// Parses a signed 32-bit decimal integer in the invariant culture (surrounding white space and a
// leading sign allowed); throws FormatException otherwise.
std::int32_t ParseInt32(std::string_view text);

// True for an empty or all-white-space text.
bool IsNullOrWhiteSpace(std::string_view text);
// True for an absent, empty or all-white-space text.
bool IsAbsentOrWhiteSpace(const std::optional<std::string>& text);

}  // namespace korv
