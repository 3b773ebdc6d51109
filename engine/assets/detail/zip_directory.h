#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::assets::detail {

// Reads `length` bytes at `offset` of the archive (fewer near its end).
using ArchiveBytes = std::function<std::string(std::uint64_t offset, std::size_t length)>;

// The entry names exactly as the archive's central directory stores them (NUL bytes included),
// in directory order, for an archive of `size` bytes; libzip gives names only up to a NUL.
// Throws std::runtime_error when the end record or the directory cannot be read (or the
// directory is over 64 MiB).
std::vector<std::string> RawEntryNames(const ArchiveBytes& read, std::uint64_t size);

}  // namespace engine::assets::detail
