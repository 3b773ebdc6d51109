#pragma once

#include <bson/bson.h>

#include <cstdint>
#include <span>
#include <string>

namespace korv {

// The JSON forms of stored BSON.
enum class JsonOutputMode {
    // Shell style: ObjectId("…"), NumberLong(…), ISODate("…"), new BinData(…); the serializer's
    // default JSON text.
    Shell,
    // Relaxed extended JSON (libbson): the serializer's strict text.
    Relaxed,
    // Canonical extended JSON (libbson): every number typed.
    Canonical,
};

// The JSON text of a document. `indented` (Shell mode only) puts every element on its own line,
// indented by two spaces. `plainValue`: the document holds one value under the empty name (a
// top-level value that is not a document) and that value alone is rendered. Throws
// SerializationException for bytes that are not a valid document.
std::string BsonToJson(const bson_t& document, JsonOutputMode mode, bool indented = false, bool plainValue = false);

// The compact debug text of a stored document: {a: 1, b: "x", c: [1, 2]} (names bare, texts in
// quotes without escaping, binary as [Base64], object ids as 24 hex digits). Throws
// SerializationException for bytes that are not a valid document.
std::string BsonToDebugText(std::span<const std::uint8_t> document);

// Base64 text of bytes (standard alphabet, padded).
std::string Base64Encode(std::span<const std::uint8_t> bytes);

}  // namespace korv
