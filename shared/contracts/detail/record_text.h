#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shared/framework/core/guid.h"

// Helpers of the value records' text forms and hash codes: "TypeName { A = 1, B =  }", absent
// values printed as empty text, booleans as True and False.
namespace quarnel::detail {

// Builds "TypeName { name = value, ... }".
class RecordText {
public:
    explicit RecordText(std::string_view typeName) : text_(typeName) { text_ += " { "; }

    RecordText& Field(std::string_view name, const std::string& value) { return Append(name, value); }
    RecordText& Append(std::string_view name, std::string_view value) {
        if (!first_) text_ += ", ";
        first_ = false;
        text_ += name;
        text_ += " = ";
        text_ += value;
        return *this;
    }
    RecordText& Field(std::string_view name, const std::optional<std::string>& value) {
        return Append(name, value ? std::string_view(*value) : std::string_view());
    }
    RecordText& Field(std::string_view name, const char* value) { return Append(name, value); }
    RecordText& Field(std::string_view name, bool value) { return Append(name, value ? "True" : "False"); }
    RecordText& Field(std::string_view name, const std::optional<bool>& value) {
        return value ? Field(name, *value) : Append(name, std::string_view());
    }
    RecordText& Field(std::string_view name, std::int32_t value) { return Field(name, std::to_string(value)); }
    RecordText& Field(std::string_view name, std::int64_t value) { return Field(name, std::to_string(value)); }
    RecordText& Field(std::string_view name, const std::optional<std::int32_t>& value) {
        return value ? Field(name, *value) : Append(name, std::string_view());
    }
    RecordText& Field(std::string_view name, const korv::Guid& value) { return Field(name, value.ToString()); }
    RecordText& Field(std::string_view name, const std::optional<korv::Guid>& value) {
        return value ? Field(name, *value) : Append(name, std::string_view());
    }
    // A nested object through its own ToString; absent prints empty.
    template <class T>
    RecordText& Object(std::string_view name, const std::shared_ptr<T>& value) {
        return value ? Field(name, value->ToString()) : Append(name, std::string_view());
    }

    std::string Done() {
        // A record without members prints "TypeName { }".
        text_ += first_ ? "}" : " }";
        return std::move(text_);
    }

private:
    std::string text_;
    bool first_ = true;
};

// Combines hash codes in field order, starting from the record type's name.
class RecordHash {
public:
    explicit RecordHash(std::string_view typeName) : seed_(std::hash<std::string_view>{}(typeName)) {}

    template <class T>
    RecordHash& Add(const T& value) {
        Mix(std::hash<T>{}(value));
        return *this;
    }
    RecordHash& Add(const korv::Guid& value) {
        Mix(korv::GuidHash{}(value));
        return *this;
    }
    RecordHash& Add(const std::optional<korv::Guid>& value) {
        Mix(value ? korv::GuidHash{}(*value) : 0);
        return *this;
    }
    // A shared object by identity (maps and free-form objects compare by identity).
    template <class T>
    RecordHash& AddIdentity(const std::shared_ptr<T>& value) {
        Mix(std::hash<const void*>{}(value.get()));
        return *this;
    }
    std::size_t Done() const { return seed_; }

private:
    void Mix(std::size_t value) { seed_ ^= value + 0x9e3779b97f4a7c15ULL + (seed_ << 6) + (seed_ >> 2); }
    std::size_t seed_;
};

// Equality of two possibly absent nested records by value.
template <class T>
bool SameValue(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    if (a == b) return true;
    return a && b && *a == *b;
}

}  // namespace quarnel::detail
