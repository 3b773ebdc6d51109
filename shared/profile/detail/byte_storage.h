#pragma once

#include <cstdint>
#include <vector>

namespace korv {
class BsonReader;
class BsonWriter;
}

// The byte storage shared by the bit and byte arrays: sizing and the stored binary form.
namespace tamrows::detail {

// Zeroes every byte when `bytes` fit in the array (the length stays), else replaces the array by
// `bytes` zeroed bytes. Never shrinks.
void ClearBytes(std::vector<std::uint8_t>& data, std::int32_t bytes);
// Grows the array to `bytes` bytes, keeping its content, when it is shorter.
void EnsureBytes(std::vector<std::uint8_t>& data, std::int32_t bytes);
// Writes the bytes as one binary value of the generic subtype (also when empty).
void WriteBytes(korv::BsonWriter& writer, const std::vector<std::uint8_t>& data);
// Replaces the bytes by the stored binary value; an absent value gives none, any other stored type
// raises the reader's type error.
void ReadBytes(const korv::BsonReader& reader, std::vector<std::uint8_t>& data);

}  // namespace tamrows::detail
