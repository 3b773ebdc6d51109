#pragma once

#include <cstdint>
#include <span>

namespace korv::detail {

// The thorough part of ValidateBsonDocument, on libbson's iterator, for every element kind (the
// size limit aside): it decides each document the quick walk does not accept. Throws
// SerializationException naming the fault.
void ValidateBsonDocumentThoroughly(std::span<const std::uint8_t> bytes);

}  // namespace korv::detail
