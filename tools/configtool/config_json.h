#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <boost/json/value.hpp>

#include "shared/framework/configloader/config_type_table.h"

// The readable source form of a packed configuration, and the conversions both ways. A document
// is {"roots": [object or null, ...]}; an object is {"$type": packed type name, "$id": n, field: value, ...}
// with its declared field names (its own, then its bases'); without "$type" an object is of the
// class its field declares. An object held by reference carries
// "$id" where it first appears and is written {"$ref": n} wherever it appears again; objects held
// by value have no id. Numbers, enums and ids are JSON numbers, bool is true or false, plain value
// structs are objects of their fields, arrays are JSON arrays and null is null.
namespace tamrows::tools {

// Packs a source document into "configs.bin" bytes with the types of the table. Throws
// std::invalid_argument for a document that does not fit its types (unknown type or field, a
// value of the wrong kind, a "$ref" to an id not seen before).
std::vector<std::uint8_t> PackJson(const boost::json::value& document,
                                   const korv::ConfigTypeTable& types = korv::ConfigTypeTable::Global());

// Loads "configs.bin" bytes and writes them as a source document. Throws the loader's errors.
boost::json::value DumpPacked(std::span<const std::uint8_t> bytes,
                              const korv::ConfigTypeTable& types = korv::ConfigTypeTable::Global());

}  // namespace tamrows::tools
