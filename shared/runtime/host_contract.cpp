/*
 * Turns optional setting text into the values behind IContextConfigurations::Get; unset or
 * unrecognised text becomes false or 0 rather than an error.
 */
#include "shared/runtime/host_contract.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace korv::detail {

bool ParseSettingBool(const std::optional<std::string>& text) {
    if (!text) {
        return false;
    }
    std::string lower = *text;
    // The unsigned char parameter matters: std::tolower is undefined for negative char values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "true";
}

std::int64_t ParseSettingInteger(const std::optional<std::string>& text) {
    if (!text) {
        return 0;
    }
    std::int64_t value = 0;
    const auto result = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be consumed: "12" gives 12, while "12x", " 12", "+12" and out-of-range
    // numbers give 0.
    return result.ec == std::errc() && result.ptr == text->data() + text->size() ? value : 0;
}

}  // namespace korv::detail
