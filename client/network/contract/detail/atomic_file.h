#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace quarnel::zeph::detail {

// Replaces the file at path with bytes so that a reader sees either the old or the new content in
// full: writes a temporary file in the same folder, flushes it to the device and renames it over
// path. Throws std::filesystem::filesystem_error on failure (the temporary file is removed).
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace quarnel::zeph::detail
