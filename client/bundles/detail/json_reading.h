#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

// Checked reads of the stored JSON records of the bundler; every failure raises
// std::invalid_argument naming the field.
namespace quarnel::bundler::detail {

// The text parsed as one JSON object.
boost::json::object ParseObject(std::string_view text, std::string_view what);
// A member read as its type, or the default when the member is missing.
std::string String(const boost::json::object& object, std::string_view key, std::string fallback = {});
std::int64_t Integer(const boost::json::object& object, std::string_view key, std::int64_t min, std::int64_t max);
bool Bool(const boost::json::object& object, std::string_view key);
// An array member (none: empty); `what` names it for the message.
const boost::json::array& Array(const boost::json::object& object, std::string_view key);
std::vector<std::string> Strings(const boost::json::object& object, std::string_view key);
// An element of an array as an object.
const boost::json::object& ObjectAt(const boost::json::value& value, std::string_view key);

}  // namespace quarnel::bundler::detail
