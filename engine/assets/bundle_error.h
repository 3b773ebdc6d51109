#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace engine::assets {

// A bundle archive that cannot be opened or read, or an asset that cannot be loaded from it: the
// message names the bundle (its file name) and what is wrong.
class BundleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Caps on one archive; an archive over any of them is refused as a whole.
inline constexpr std::size_t kMaxEntries = 10'000;
inline constexpr std::uint64_t kMaxEntryBytes = std::uint64_t{256} << 20;
inline constexpr std::uint64_t kMaxManifestBytes = std::uint64_t{4} << 20;
// The version of the archive's "bundle.json" this code reads and writes.
inline constexpr int kBundleFormat = 1;

}  // namespace engine::assets
