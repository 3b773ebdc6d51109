#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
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

// A source document that does not fit its types. The description names the object (its "$id" and
// "$type") and the field path inside it, or the path from the document where no object with an
// "$id" encloses the value; the pointers are JSON pointers of the offending value and, for a value
// given twice, of the first one.
class ConfigSourceException : public std::invalid_argument {
public:
    ConfigSourceException(std::string description, std::string pointer, std::string firstPointer = {});
    const std::string& description() const noexcept { return description_; }
    const std::string& pointer() const noexcept { return pointer_; }
    const std::string& firstPointer() const noexcept { return firstPointer_; }

private:
    std::string description_;
    std::string pointer_;
    std::string firstPointer_;
};

// Packs a source document into "configs.bin" bytes with the types of the table. Throws
// ConfigSourceException for a document that does not fit its types: an unknown type or field, a
// value of the wrong kind or out of its type's range, a "$ref" to an id not seen before, an "$id"
// given twice, or two root items with one itemId (the later would hide the earlier).
std::vector<std::uint8_t> PackJson(const boost::json::value& document,
                                   const korv::ConfigTypeTable& types = korv::ConfigTypeTable::Global());

// Parses and packs the text of a source file. Every failure is a std::invalid_argument whose message
// starts with "<fileName>:<line>:<column>: " (a syntax error, or a ConfigSourceException placed in
// the text, the first place of a duplicate added as "(the first at <fileName>:<line>:<column>)").
std::vector<std::uint8_t> PackJsonText(std::string_view text, std::string_view fileName,
                                       const korv::ConfigTypeTable& types = korv::ConfigTypeTable::Global());

// Loads "configs.bin" bytes and writes them as a source document. Throws the loader's errors.
boost::json::value DumpPacked(std::span<const std::uint8_t> bytes,
                              const korv::ConfigTypeTable& types = korv::ConfigTypeTable::Global());

}  // namespace tamrows::tools
