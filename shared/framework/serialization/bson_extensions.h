#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/framework/serialization/bson_reader.h"

namespace korv {

// Small reader helpers over a stored document that leave the reader where it was.
class BsonExtensions {
public:
    // The Int32 element named `key` of the document at the reader's position: 0 when the document
    // has no such element or the value is not a document. Throws SerializationException when the
    // element holds another type.
    static std::int32_t LookupInt(const BsonReader& reader, std::string_view key);
    // The text element named `key`: none when absent (or not a document); a stored BSON null gives
    // none too. Throws SerializationException when the element holds another type.
    static std::optional<std::string> LookupString(const BsonReader& reader, std::string_view key);
};

}  // namespace korv
