#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine::platform::detail {

// Text values by key, in key order (a heterogeneous lookup takes string views).
using StringMap = std::map<std::string, std::string, std::less<>>;

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Reads `text` as one JSON object whose values are all strings into `out` (emptied first). Returns
// an empty string on success, otherwise what is wrong (then `out` is left empty). A repeated key
// keeps its last value. Escapes \uXXXX (surrogate pairs included) become UTF-8; a lone surrogate
// or invalid UTF-8 is an error, so what loads can always be written again.
std::string ParseStringObject(std::string_view text, StringMap& out);

// Writes `values` as one compact JSON object in key order; the inverse of ParseStringObject.
std::string WriteStringObject(const StringMap& values);

// The bytes one entry adds to WriteStringObject's output, the separating comma included.
std::size_t EntrySize(std::string_view key, std::string_view value);

}  // namespace engine::platform::detail
