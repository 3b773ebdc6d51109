/*
 * Sizes, zeroes, writes and reads a byte vector; only ReadBytes can shorten it.
 */
#include "shared/profile/detail/byte_storage.h"

#include <algorithm>

#include "shared/framework/serialization/bson_reader.h"
#include "shared/framework/serialization/bson_writer.h"

namespace tamrows::detail {

void ClearBytes(std::vector<std::uint8_t>& data, std::int32_t bytes) {
    if (bytes <= static_cast<std::int32_t>(data.size())) {
        // Keeps the longer length: asking for 4 on 10 bytes leaves 10 zeros, while asking for 12
        // gives 12.
        std::fill(data.begin(), data.end(), std::uint8_t{0});
    } else {
        data.assign(static_cast<std::size_t>(bytes), 0);
    }
}

void EnsureBytes(std::vector<std::uint8_t>& data, std::int32_t bytes) {
    if (bytes > static_cast<std::int32_t>(data.size())) data.resize(static_cast<std::size_t>(bytes), 0);
}

void WriteBytes(korv::BsonWriter& writer, const std::vector<std::uint8_t>& data) {
    writer.WriteBinary(data, BSON_SUBTYPE_BINARY);
}

void ReadBytes(const korv::BsonReader& reader, std::vector<std::uint8_t>& data) {
    const std::span<const std::uint8_t> bytes = reader.ReadBinary();
    // Replaces the old content and length with a copy of the bytes read.
    data.assign(bytes.begin(), bytes.end());
}

}  // namespace tamrows::detail
