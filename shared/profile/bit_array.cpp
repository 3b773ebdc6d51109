#include "shared/profile/bit_array.h"

#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/profile/detail/byte_storage.h"

namespace tamrows {

namespace {

std::int32_t BytesForBits(std::int32_t capacity) { return static_cast<std::int32_t>((static_cast<std::int64_t>(capacity) + 7) / 8); }

}  // namespace

void RawBitArray::Clear(std::int32_t capacity) { detail::ClearBytes(data, BytesForBits(capacity)); }

void RawBitArray::EnsureCapacity(std::int32_t capacity) { detail::EnsureBytes(data, BytesForBits(capacity)); }

BitArray RawBitArray::GetCopy() const { return BitArray(std::vector<std::uint8_t>(data)); }

std::int32_t RawBitArray::GetContentHash() const noexcept {
    // Wraps like 32-bit integer addition; only arrays read from outside can be that long.
    std::uint32_t sum = 0;
    for (const std::uint8_t byte : data) sum += byte;
    return static_cast<std::int32_t>(sum);
}

void RawBitArray::Serialize(korv::BsonWriter& writer) const { detail::WriteBytes(writer, data); }

void RawBitArray::Deserialize(const korv::BsonReader& reader) { detail::ReadBytes(reader, data); }

void RawBitArray::SetBit(std::int32_t index, bool value) {
    if (index > MaxBitIndex) throw korv::NotSupportedException("Bit index is too large");
    if (index < 0) throw korv::IndexOutOfRangeException();
    const auto byte = static_cast<std::size_t>(index) / 8;
    if (byte >= data.size()) {
        if (!value) return;
        data.resize(byte + 1, 0);
    }
    const auto mask = static_cast<std::uint8_t>(1U << (index % 8));
    if (value) {
        data[byte] |= mask;
    } else {
        data[byte] &= static_cast<std::uint8_t>(~mask);
    }
}

BitArray::BitArray(std::int32_t capacity) {
    if (capacity >= 1) data.assign(static_cast<std::size_t>(BytesForBits(capacity)), 0);
}

}  // namespace tamrows
