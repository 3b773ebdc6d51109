#pragma once

#include <string_view>

namespace engine::content::detail {

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace engine::content::detail
