#pragma once

#include <any>
#include <string>
#include <string_view>

#include "shared/framework/core/config_ids.h"

namespace korv {

// A converter between one value type and its text form; the untyped face lets a registry hold
// converters of any type. Converts from text and to text only.
class StringConverter {
public:
    virtual ~StringConverter() = default;
    // The value read from text, boxed; throws what the typed From throws.
    virtual std::any ConvertFromText(std::string_view text) const = 0;
    // The text form of a boxed value; throws std::bad_any_cast for a value of another type.
    virtual std::string ConvertToText(const std::any& value) const = 0;
};

// The typed converter: To gives the text of a value, From reads one back.
template <class T>
class StringConverterOf : public StringConverter {
public:
    virtual std::string To(const T& value) const = 0;
    virtual T From(std::string_view text) const = 0;

    std::any ConvertFromText(std::string_view text) const final { return From(text); }
    std::string ConvertToText(const std::any& value) const final { return To(std::any_cast<const T&>(value)); }
};

// ItemId as its key text (ItemIdExtensions::ToKeyString / ToItemId).
class ItemIdConverter final : public StringConverterOf<ItemId> {
public:
    std::string To(const ItemId& value) const override;
    ItemId From(std::string_view text) const override;
};

// FileId as a decimal number; From throws FormatException for a text that is not a 32-bit decimal
// integer.
class FileIdConverter final : public StringConverterOf<FileId> {
public:
    std::string To(const FileId& value) const override;
    FileId From(std::string_view text) const override;
};

}  // namespace korv
