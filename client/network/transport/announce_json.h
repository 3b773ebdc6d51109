#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/describe/members.hpp>
#include <boost/json/value.hpp>
#include <boost/json/error.hpp>
#include <boost/mp11/algorithm.hpp>

#include "shared/framework/versioning/version_errors.h"

// Reads announcement documents into plain records: a key the record does not name is ignored, a
// missing or null key leaves the member at its default. Records describe their members either with
// a static Fields() tuple of (key, member pointer) pairs or with BOOST_DESCRIBE_STRUCT.
namespace quarnel::zeph::announce {

template <class T>
void ReadJson(const boost::json::value& value, T& out, const char* key);

namespace detail {

[[noreturn]] void ThrowUnexpected(const char* key, const char* expected);

template <class T>
concept HasFields = requires { T::Fields(); };

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
void ReadObject(const boost::json::object& object, T& out) {
    if constexpr (HasFields<T>) {
        std::apply(
            [&](const auto&... field) {
                (
                    [&] {
                        if (auto* member = object.if_contains(field.first)) ReadJson(*member, out.*(field.second), field.first);
                    }(),
                    ...);
            },
            T::Fields());
    } else {
        using Members = boost::describe::describe_members<T, boost::describe::mod_any_access>;
        boost::mp11::mp_for_each<Members>([&](auto member) {
            if (auto* found = object.if_contains(member.name)) ReadJson(*found, out.*member.pointer, member.name);
        });
    }
}

}  // namespace detail

// Throws korv::FormatException "Unexpected JSON value for '<key>': <expected> expected." when the
// value has another kind than the member.
template <class T>
void ReadJson(const boost::json::value& value, T& out, const char* key) {
    if (value.is_null()) return;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) detail::ThrowUnexpected(key, "a string");
        out = std::string(value.get_string());
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_bool()) detail::ThrowUnexpected(key, "true or false");
        out = value.get_bool();
    } else if constexpr (std::is_integral_v<T>) {
        boost::json::error_code error;
        T number = value.template to_number<T>(error);
        if (error) detail::ThrowUnexpected(key, "an integer");
        out = number;
    } else if constexpr (detail::IsVector<T>::value) {
        if (!value.is_array()) detail::ThrowUnexpected(key, "an array");
        out.clear();
        for (const auto& element : value.get_array()) ReadJson(element, out.emplace_back(), key);
    } else {
        if (!value.is_object()) detail::ThrowUnexpected(key, "an object");
        detail::ReadObject(value.get_object(), out);
    }
}

}  // namespace quarnel::zeph::announce
