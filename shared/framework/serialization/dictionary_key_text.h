#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "shared/framework/serialization/serialization_errors.h"

namespace korv {

namespace detail {

// Parses a decimal integer the way the stored key texts were written: surrounding white space and a
// leading "+" are allowed. Throws SerializationException for any other text or an out-of-range one.
template <class N>
N ParseKeyNumber(std::string_view text) {
    std::string_view digits = text;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    if (digits.size() > 1 && digits.front() == '+') digits.remove_prefix(1);
    N value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw SerializationException("Dictionary key '" + std::string(text) + "' is not a valid number");
    }
    return value;
}

}  // namespace detail

// The element name of a dictionary key and back. Texts are themselves, integers their decimal text,
// enumerations their value taken as a 32-bit integer in decimal (never the name; ItemId and FileId
// too). Specialise for another key type: static std::string ToText(const K&) and static K
// FromText(std::string_view), throwing SerializationException for a text that names no key.
template <class K, class Enable = void>
struct DictionaryKeyText;

template <>
struct DictionaryKeyText<std::string> {
    static std::string ToText(const std::string& key) { return key; }
    static std::string FromText(std::string_view text) { return std::string(text); }
};

template <class K>
struct DictionaryKeyText<K, std::enable_if_t<std::is_integral_v<K> && !std::is_same_v<K, bool>>> {
    static std::string ToText(K key) { return std::to_string(key); }
    static K FromText(std::string_view text) { return detail::ParseKeyNumber<K>(text); }
};

// The converter of enumeration keys.
template <class K>
struct DictionaryKeyText<K, std::enable_if_t<std::is_enum_v<K>>> {
    using Underlying = std::underlying_type_t<K>;
    static std::string ToText(K key) {
        return std::to_string(static_cast<std::int32_t>(static_cast<Underlying>(key)));
    }
    static K FromText(std::string_view text) {
        return static_cast<K>(static_cast<Underlying>(detail::ParseKeyNumber<std::int32_t>(text)));
    }
};

}  // namespace korv
