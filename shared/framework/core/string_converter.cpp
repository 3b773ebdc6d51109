/*
 * Converts ids to text and back: item ids through ItemIdExtensions' key form, file ids through
 * their 32-bit number in decimal.
 */
#include "shared/framework/core/string_converter.h"

#include "shared/framework/core/item_id_extensions.h"
#include "shared/framework/versioning/number_text.h"

namespace korv {

std::string ItemIdConverter::To(const ItemId& value) const { return ItemIdExtensions::ToKeyString(value); }

ItemId ItemIdConverter::From(std::string_view text) const { return ItemIdExtensions::ToItemId(text); }

std::string FileIdConverter::To(const FileId& value) const {
    return std::to_string(static_cast<std::int32_t>(value));
}

FileId FileIdConverter::From(std::string_view text) const {
    // The cast checks nothing further, so whatever number ParseInt32 accepts becomes a FileId.
    return static_cast<FileId>(ParseInt32(text));
}

}  // namespace korv
