#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "shared/framework/serialization/bson_reader.h"
#include "shared/framework/serialization/bson_writer.h"

namespace korv::detail {

// One persisted member of an object type: its element name and the accessors that write it (when
// its serializer says so) and read it, both working on the whole object.
struct SerializationField {
    std::string_view name;
    // Writes the element (name and value) unless the member's serializer declines the value.
    void (*write)(BsonWriter& writer, const void* object) = nullptr;
    // Reads the member from the reader's value.
    void (*read)(const BsonReader& reader, void* object, bool safeMode) = nullptr;
    bool safeMode = false;
    // What the table builder needs for its warnings.
    bool isProperty = false;
    bool isPublic = false;

    std::string_view ToString() const { return name; }
};

// The member table of one object type, with the name lookup, the presence mask and the texts the
// object serializer logs. Built once per type; read-only afterwards.
class MemberTable {
public:
    static constexpr std::size_t MaxMembers = 64;

    // Checks the member count (NotSupportedException above MaxMembers), logs the public-member
    // warnings unless `warnPublic` is false, builds the lookup and logs the member list.
    void Build(std::vector<SerializationField> fields, const std::type_info& type, bool warnPublic,
               bool canHaveExtraFields);

    const std::vector<SerializationField>& Fields() const { return fields_; }
    // Bits set for the positions that hold no member.
    std::uint64_t EmptyMask() const { return emptyMask_; }
    bool CanHaveExtraFields() const { return canHaveExtraFields_; }
    const std::string& TypeName() const { return typeName_; }
    const std::string& FullName() const { return fullName_; }

    // The index of the member named `name`, or -1; `expected` is tried first (stored documents come
    // in member order).
    int Find(std::string_view name, std::size_t expected) const {
        if (expected < fields_.size() && fields_[expected].name == name) {
            return static_cast<int>(expected);
        }
        const auto found = lookup_.find(name);
        return found == lookup_.end() ? -1 : found->second;
    }

    // Writes every member of the object as the elements of the current document.
    void WriteMembers(BsonWriter& writer, const void* object) const {
        for (const SerializationField& field : fields_) {
            field.write(writer, object);
        }
    }
    // Reads the elements of the entered document `document` into the object; members the document
    // does not name are read from the absent reader.
    void ReadMembers(BsonReader& document, void* object, bool safeMode) const;

private:
    void ReadField(const SerializationField& field, const BsonReader& value, void* object, bool safeMode) const;
    void LogExtraData(std::string_view key) const;

    std::vector<SerializationField> fields_;
    std::unordered_map<std::string_view, int> lookup_;
    std::uint64_t emptyMask_ = 0;
    bool canHaveExtraFields_ = false;
    std::string typeName_;
    std::string fullName_;
};

// Logs "Unable to set read-only property <name> while deserializing <full type name>".
void LogReadOnlyProperty(std::string_view member, const std::type_info& type);

}  // namespace korv::detail
