#include "shared/framework/serialization/bson_extensions.h"

namespace korv {
namespace {

// Moves `element` to the first element named `key` of the document at `reader`; false when none.
bool Find(const BsonReader& reader, std::string_view key, BsonReader& element) {
    if (!reader.EnterDocument(element)) return false;
    while (element.Next()) {
        if (element.Name() == key) return true;
    }
    return false;
}

}  // namespace

std::int32_t BsonExtensions::LookupInt(const BsonReader& reader, std::string_view key) {
    BsonReader element;
    return Find(reader, key, element) ? element.ReadInt32() : 0;
}

std::optional<std::string> BsonExtensions::LookupString(const BsonReader& reader, std::string_view key) {
    BsonReader element;
    if (!Find(reader, key, element) || element.CurrentType() == BSON_TYPE_NULL) return std::nullopt;
    return std::string(element.ReadString());
}

}  // namespace korv
