/*
 * Reads typed members out of parsed JSON objects and turns each mismatch into an exception built
 * by one helper. Readers look the key up without throwing, settle the missing case first, then
 * check the type before converting. Text and array reads treat null like a missing member, while
 * integer and boolean reads reject it.
 */
#include "client/bundles/detail/json_reading.h"

#include <stdexcept>

namespace quarnel::bundler::detail {

namespace {

std::invalid_argument Bad(std::string_view key, std::string_view what) {
    return std::invalid_argument("Field '" + std::string(key) + "' " + std::string(what));
}

}  // namespace

boost::json::object ParseObject(std::string_view text, std::string_view what) {
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(text, error);
    if (error) throw std::invalid_argument(std::string(what) + " is not JSON: " + error.message());
    if (!value.is_object()) throw std::invalid_argument(std::string(what) + " is not a JSON object");
    return std::move(value.as_object());
}

std::string String(const boost::json::object& object, std::string_view key, std::string fallback) {
    const boost::json::value* value = object.if_contains(key);
    if (!value || value->is_null()) return fallback;
    if (!value->is_string()) throw Bad(key, "is not a string");
    return std::string(value->as_string());
}

std::int64_t Integer(const boost::json::object& object, std::string_view key, std::int64_t min, std::int64_t max) {
    const boost::json::value* value = object.if_contains(key);
    // The default skips the range check: with min 1 a missing member still gives 0.
    if (!value) return 0;
    std::int64_t number = 0;
    if (value->is_int64()) {
        // Boost.JSON uses the unsigned kind for numbers above the signed 64-bit maximum, so the
        // bound is checked before the cast could wrap. Numbers written with a fraction, such as
        // 3.0, are neither kind and are refused.
        number = value->as_int64();
    } else if (value->is_uint64() && value->as_uint64() <= static_cast<std::uint64_t>(max)) {
        number = static_cast<std::int64_t>(value->as_uint64());
    } else {
        throw Bad(key, "is not an integer in range");
    }
    if (number < min || number > max) throw Bad(key, "is out of range");
    return number;
}

bool Bool(const boost::json::object& object, std::string_view key) {
    const boost::json::value* value = object.if_contains(key);
    if (!value) return false;
    if (!value->is_bool()) throw Bad(key, "is not a boolean");
    return value->as_bool();
}

const boost::json::array& Array(const boost::json::object& object, std::string_view key) {
    // Static, so the returned reference stays valid after the call; otherwise the reference points
    // into the caller's object and lives as long as that.
    static const boost::json::array empty;
    const boost::json::value* value = object.if_contains(key);
    if (!value || value->is_null()) return empty;
    if (!value->is_array()) throw Bad(key, "is not an array");
    return value->as_array();
}

std::vector<std::string> Strings(const boost::json::object& object, std::string_view key) {
    std::vector<std::string> texts;
    for (const boost::json::value& item : Array(object, key)) {
        if (!item.is_string()) throw Bad(key, "holds a non-string");
        texts.emplace_back(item.as_string());
    }
    return texts;
}

const boost::json::object& ObjectAt(const boost::json::value& value, std::string_view key) {
    if (!value.is_object()) throw Bad(key, "holds a non-object");
    return value.as_object();
}

}  // namespace quarnel::bundler::detail
