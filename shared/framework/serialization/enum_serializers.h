#pragma once

#include <cstdint>
#include <type_traits>

#include "shared/framework/serialization/serializer.h"

namespace korv {

// Enumerations are stored as their number, never their name, by the width of the underlying
// integer: 1 byte as an Int32 holding the byte unsigned (0 to 255), 2 bytes as an Int32 holding the
// value sign-extended (-32768 to 32767), 4 bytes as an Int32, 8 bytes as an Int64. Reading takes the
// low 8, 16, 32 or all 64 bits of the stored number. A 0 value is left out of a document and an
// absent one reads as 0; a stored value of another BSON type raises the reader's type error.
template <class T>
    requires std::is_enum_v<T>
struct BsonCodec<T> {
    using Underlying = std::underlying_type_t<T>;
    static_assert(sizeof(Underlying) == 1 || sizeof(Underlying) == 2 || sizeof(Underlying) == 4 ||
                  sizeof(Underlying) == 8);

    static bool ShouldSerialize(T value) { return static_cast<Underlying>(value) != 0; }
    static void Serialize(BsonWriter& writer, T value) {
        const auto number = static_cast<Underlying>(value);
        if constexpr (sizeof(Underlying) == 1) {
            writer.WriteInt32(static_cast<std::uint8_t>(number));
        } else if constexpr (sizeof(Underlying) == 2) {
            writer.WriteInt32(static_cast<std::int16_t>(number));
        } else if constexpr (sizeof(Underlying) == 4) {
            writer.WriteInt32(static_cast<std::int32_t>(number));
        } else {
            writer.WriteInt64(static_cast<std::int64_t>(number));
        }
    }
    static void Deserialize(const BsonReader& reader, T& current, bool) {
        if constexpr (sizeof(Underlying) == 8) {
            current = static_cast<T>(static_cast<Underlying>(reader.ReadInt64()));
        } else {
            using Bits = std::make_unsigned_t<Underlying>;
            current = static_cast<T>(static_cast<Underlying>(static_cast<Bits>(reader.ReadInt32())));
        }
    }
};

}  // namespace korv
