#pragma once

#include <cstdint>

namespace korv::detail {

// A number that changes whenever the serializer registry registers or replaces a serializer or a
// named type, so a lookup remembered under one value is known to be current while the value stays
// the same. Never 0. Lock-free; any thread.
std::uint64_t RegistryGeneration() noexcept;

}  // namespace korv::detail
