#include "shared/framework/serialization/detail/member_table.h"

#include <string>

#include "shared/framework/core/logger.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/framework/serialization/type_name.h"

namespace korv::detail {
namespace {

// Members missing from a document read from an absent reader; it never changes, so there is one
// per mode instead of a new one for every object read.
const BsonReader& AbsentReader(bool safeMode) {
    static const BsonReader safe = BsonReader::Absent(true);
    static const BsonReader plain = BsonReader::Absent(false);
    return safeMode ? safe : plain;
}

}  // namespace

void MemberTable::Build(std::vector<SerializationField> fields, const std::type_info& type, bool warnPublic,
                        bool canHaveExtraFields) {
    typeName_ = SimpleTypeName(type);
    fullName_ = FullTypeName(type);
    ILogger& logger = Logger::Current();
    if (warnPublic) {
        for (const SerializationField& field : fields) {
            if (!field.isPublic) {
                continue;
            }
            if (field.isProperty) {
                logger.LogWarning("Property " + std::string(field.name) + " in type " + typeName_ +
                                  " should have non-public setter");
            } else {
                logger.LogWarning("Field " + std::string(field.name) + " in type " + typeName_ +
                                  " should be readonly or non-public (or the type itself should be value-type)");
            }
        }
    }
    if (fields.size() > MaxMembers) {
        throw NotSupportedException("RegularObjectSerializer does not support objects with >64 serializable members");
    }
    fields_ = std::move(fields);
    canHaveExtraFields_ = canHaveExtraFields;
    emptyMask_ = fields_.size() == MaxMembers ? 0 : ~((std::uint64_t{1} << fields_.size()) - 1);
    std::string names;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        lookup_[fields_[i].name] = static_cast<int>(i);
        if (i > 0) {
            names += ", ";
        }
        names += fields_[i].name;
    }
    logger.LogDebug("Serialized fields for " + typeName_ + " are: " + names);
}

void MemberTable::ReadField(const SerializationField& field, const BsonReader& value, void* object,
                            bool safeMode) const {
    try {
        field.read(value, object, safeMode || field.safeMode);
    } catch (...) {
        Logger::Current().LogError("In field '" + std::string(field.name) + "'");
        throw;
    }
}

void MemberTable::LogExtraData(std::string_view key) const {
    Logger::Current().LogWarning("Serialized data for " + typeName_ + " contains extra data with key " +
                                 std::string(key));
}

void MemberTable::ReadMembers(BsonReader& document, void* object, bool safeMode) const {
    std::uint64_t present = emptyMask_;
    std::size_t expected = 0;
    while (document.Next()) {
        const std::string_view name = document.Name();
        const int index = Find(name, expected);
        if (index < 0) {
            if (!canHaveExtraFields_) {
                LogExtraData(name);
            }
            continue;
        }
        present |= std::uint64_t{1} << index;
        expected = static_cast<std::size_t>(index) + 1;
        ReadField(fields_[static_cast<std::size_t>(index)], document, object, safeMode);
    }
    if (present == ~std::uint64_t{0}) {
        return;
    }
    const BsonReader& absent = AbsentReader(document.IsSafeMode());
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if ((present & (std::uint64_t{1} << i)) == 0) {
            ReadField(fields_[i], absent, object, safeMode);
        }
    }
}

void LogReadOnlyProperty(std::string_view member, const std::type_info& type) {
    Logger::Current().LogWarning("Unable to set read-only property " + std::string(member) +
                                 " while deserializing " + FullTypeName(type));
}

}  // namespace korv::detail
