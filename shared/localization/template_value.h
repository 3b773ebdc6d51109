#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include <boost/core/type_name.hpp>
#include <boost/describe/enum_to_string.hpp>
#include <fmt/format.h>

#include "shared/localization/lstring.h"

namespace korv::localization {

// The value one template piece shows: nothing, a 32-bit integer (the only kind that chooses a
// plural form), a text, or a localized string rendered when the template renders.
using TemplateValue = std::variant<std::monostate, std::int32_t, std::string, LStringPtr>;

// The text a value contributes: nothing for none or a null string, the decimal digits of an
// integer, a localized string's current text.
std::string TemplateValueText(const TemplateValue& value);

namespace detail {

// The shortest round-trip text of a floating-point number with "E+NN" exponents.
std::string FormatFloat(double value);
std::string FormatFloat(float value);

template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {
    using Element = U;
};

template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};

template <class T, class = void>
struct IsTupleLike : std::false_type {};
template <class T>
struct IsTupleLike<T, std::void_t<decltype(std::tuple_size<T>::value)>> : std::true_type {};

template <class T>
constexpr bool IsLStringPtr() {
    if constexpr (IsSharedPtr<T>::value) {
        return std::is_base_of_v<LString, typename IsSharedPtr<T>::Element>;
    } else {
        return false;
    }
}

// The simple name of a type (without namespaces).
template <class T>
std::string SimpleTypeName() {
    std::string name = boost::core::type_name<T>();
    const auto bracket = name.find('<');
    const auto separator = name.rfind("::", bracket);
    return separator == std::string::npos ? name : name.substr(separator + 2);
}

template <class T, class = void>
struct HasToString : std::false_type {};
template <class T>
struct HasToString<T, std::void_t<decltype(std::string(std::declval<const T&>().ToString()))>> : std::true_type {};

}  // namespace detail

// A value's own text form, as a template shows an argument: numbers in the invariant form (only
// std::int32_t stays an integer for the plural rule), bool as "True"/"False", described
// enumerations by name, localized strings live, tuples as "(a, b)", other types by their
// ToString(), fmt formatting or else their type's simple name.
template <class T>
TemplateValue ToTemplateValue(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, std::int32_t>) {
        return value;
    } else if constexpr (std::is_same_v<V, bool>) {
        return std::string(value ? "True" : "False");
    } else if constexpr (std::is_same_v<V, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<V>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<V>) {
        if constexpr (std::is_same_v<V, float>) {
            return detail::FormatFloat(value);
        } else {
            return detail::FormatFloat(static_cast<double>(value));
        }
    } else if constexpr (std::is_enum_v<V>) {
        if constexpr (boost::describe::has_describe_enumerators<V>::value) {
            return std::string(boost::describe::enum_to_string(value, ""));
        } else {
            return std::to_string(static_cast<std::underlying_type_t<V>>(value));
        }
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (detail::IsLStringPtr<V>()) {
        return LStringPtr(value);
    } else if constexpr (std::is_base_of_v<LString, V> && std::is_copy_constructible_v<V>) {
        return LStringPtr(std::make_shared<V>(value));
    } else if constexpr (detail::IsOptional<V>::value) {
        return value ? ToTemplateValue(*value) : TemplateValue();
    } else if constexpr (detail::IsSharedPtr<V>::value) {
        return value ? ToTemplateValue(*value) : TemplateValue();
    } else if constexpr (detail::HasToString<V>::value) {
        return std::string(value.ToString());
    } else if constexpr (detail::IsTupleLike<V>::value) {
        std::string text = "(";
        std::apply(
            [&](const auto&... elements) {
                bool first = true;
                ((text += (first ? "" : ", ") + TemplateValueText(ToTemplateValue(elements)), first = false), ...);
            },
            value);
        return text + ")";
    } else if constexpr (fmt::is_formattable<V>::value) {
        return fmt::format("{}", value);
    } else {
        // As the runtime's default text form of an object: its type's name.
        return detail::SimpleTypeName<V>();
    }
}

}  // namespace korv::localization
