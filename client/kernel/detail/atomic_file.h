#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tamrows::client::detail {

// Replaces the file at path with bytes so that a crash leaves either the old file or the new one:
// writes path + ".tmp" in the same folder, flushes it to the device, then renames it over path.
// Throws std::runtime_error naming the step that failed; the old file is then untouched.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace tamrows::client::detail
