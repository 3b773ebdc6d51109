#pragma once

#include "shared/framework/serialization/serializer.h"

namespace korv {

// The serializer of a type that must never be persisted: members of the type are never written
// (a BSON null where a value must be written) and reading leaves the current value unchanged.
// Register it with Serialization::AddSerializer<T> or name it as the type's CustomSerializer.
template <class T>
class NullSerializer final : public Serializer<T> {
public:
    bool ShouldSerialize(const T&) const override { return false; }
    void Serialize(BsonWriter& writer, const T&) const override { writer.WriteNull(); }
    void Deserialize(const BsonReader&, T&, bool) const override {}
};

}  // namespace korv
