#pragma once

#include "shared/framework/serialization/serializer.h"

namespace korv {

// The serializer of types implementing ISelfSerializer: the value writes and reads itself and
// decides itself whether it is written. Safe mode reaches it only through BsonReader::IsSafeMode.
template <class T>
class SerializeSelfSerializable final : public Serializer<T> {
public:
    bool ShouldSerialize(const T& value) const override { return value.ShouldSerialize(); }
    void Serialize(BsonWriter& writer, const T& value) const override { value.Serialize(writer); }
    void Deserialize(const BsonReader& reader, T& current, bool) const override { current.Deserialize(reader); }
};

}  // namespace korv
