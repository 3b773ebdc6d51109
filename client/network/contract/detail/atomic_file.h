#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace quarnel::zeph::detail {

// Replaces the file at path with bytes so that a reader sees either the old or the new content in
// full: writes a temporary file "<path>.tmp<pid>-<n>-<random>" in the same folder (created
// exclusively; a name that is taken, for example by a file a killed writer left behind, is passed
// over for a fresh one), flushes it to the device and renames it over path. Throws
// std::filesystem::filesystem_error on failure (the temporary file is removed).
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Removes the temporary files that WriteFileAtomically left for path when a writer was killed
// mid-write ("<path>.tmp*" in the same folder). Only call it while no other writer of path runs.
// Files that cannot be removed are left; nothing is thrown.
void RemoveStaleTemporaryFiles(const std::filesystem::path& path) noexcept;

}  // namespace quarnel::zeph::detail
