#pragma once

#include <span>
#include <string>

#include <boost/json/value.hpp>

#include "shared/framework/core/shared_message.h"

// The readable JSON the host prints: stored BSON documents as relaxed extended JSON values, the
// answers and profiles built from them, and an indented text form.
namespace tamrows::client {

// The value of a stored BSON document; empty bytes give null. Throws korv::SerializationException
// for bytes that are not a valid document.
boost::json::value BsonToJsonValue(std::span<const std::uint8_t> document);

// {"id", "hash", "modules": {name: document, ...}} in the profile's module order.
boost::json::value ProfileToJson(const korv::ProfileData& profile);

// {"id", "ok", "postHash", "response", "changedModules", "error": {"type", "message"} or null}.
boost::json::value AnswerToJson(const korv::SharedMessage& answer);

// The value as text, two spaces per level, one member or element per line.
std::string PrettyJson(const boost::json::value& value);

}  // namespace tamrows::client
