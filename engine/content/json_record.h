#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <boost/describe/members.hpp>
#include <boost/json/serialize.hpp>
#include <boost/mp11/algorithm.hpp>

#include "engine/content/field_reader.h"

namespace engine::content {

// Parses `bytes` as one content file named `file`: refuses a file over kMaxFileBytes, nesting
// over kMaxNesting and broken JSON with a ContentError naming the file. Texts are checked when
// they are read (ReadContext::CheckText), so invalid UTF-8 is reported with its path. The value
// lives in `storage` (the default heap when none is given).
boost::json::value ParseContent(std::string_view bytes, std::string_view file, boost::json::storage_ptr storage = {});

// Reads a T from the JSON text `bytes` (see ReadValue for the kinds and the warnings), starting
// from a default T. Warnings are logged and, when `warnings` is given, appended to it. A broken
// file throws ContentError.
template <class T>
T FromJson(std::string_view bytes, std::string_view file = "record", std::vector<std::string>* warnings = nullptr) {
    const boost::json::value json = ParseContent(bytes, file);
    ReadContext context{std::string(file)};
    T record{};
    ReadValue(json, record, context);
    if (warnings != nullptr) warnings->insert(warnings->end(), context.Warnings().begin(), context.Warnings().end());
    return record;
}

namespace detail {
template <class T>
void WriteValue(const T& value, std::string& out) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        WriteValue(static_cast<std::underlying_type_t<T>>(value), out);
    } else if constexpr (std::is_arithmetic_v<T>) {
        if constexpr (std::is_floating_point_v<T>) {
            // JSON has no form for these; null is what a reader can tell from any number.
            if (!std::isfinite(value)) {
                out += "null";
                return;
            }
        }
        char buffer[64];
        // The shortest text that reads back as the same value of T (a float as a float).
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, result.ptr);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out += boost::json::serialize(boost::json::string_view(value));
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (value) WriteValue(*value, out); else out += "null";
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            WriteValue(value[i], out);
        }
        out += ']';
    } else if constexpr (kDescribed<T>) {
        out += '{';
        bool first = true;
        boost::mp11::mp_for_each<boost::describe::describe_members<T, kAllMembers>>([&](auto member) {
            if (!first) out += ',';
            first = false;
            out += boost::json::serialize(boost::json::string_view(member.name));
            out += ':';
            WriteValue(value.*member.pointer, out);
        });
        out += '}';
    } else {
        static_assert(sizeof(T) == 0, "ToJson writes plain records: bool, numbers, enums, texts, arrays, records");
    }
}
}  // namespace detail

// The compact JSON object of a described record of plain kinds (bool, numbers, enums as their
// number, texts, optional texts with none as null, arrays, nested records): members in declared
// order under their declared names, numbers in their shortest exact form, a non-finite float as null.
template <class T>
std::string ToJson(const T& record) {
    std::string out;
    detail::WriteValue(record, out);
    return out;
}

}  // namespace engine::content
