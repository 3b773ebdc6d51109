#pragma once

#include <bson/bson.h>

#include <string>

namespace tamrows::detail {

// The statistics records' JSON text of a document: relaxed extended JSON without indentation,
// "{ "name" : value, "other" : value }" ("{ }" when empty). Doubles are written as their shortest
// round-trip text, whole ones with ".0" ("1.0"), not-a-number and infinities in the extended
// wrapper {"$numberDouble" : "NaN"}; int32 and int64 as plain integers; other BSON types in
// libbson's relaxed form. Throws korv::SerializationException for bytes that are not a document.
std::string StatisticsJson(const bson_t& document);

}  // namespace tamrows::detail
