#include "shared/profile/byte_array.h"

#include "shared/profile/detail/byte_storage.h"

namespace tamrows {

void RawByteArray::Clear(std::int32_t capacity) { detail::ClearBytes(data, capacity); }

void RawByteArray::EnsureCapacity(std::int32_t capacity) { detail::EnsureBytes(data, capacity); }

void RawByteArray::Serialize(korv::BsonWriter& writer) const { detail::WriteBytes(writer, data); }

void RawByteArray::Deserialize(const korv::BsonReader& reader) {
    detail::ReadBytes(reader, data);
    AfterDeserialize();
}

}  // namespace tamrows
