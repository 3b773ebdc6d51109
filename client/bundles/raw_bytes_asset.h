#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quarnel::bundler {

// An asset that is a packed file's bytes unchanged (a notification icon's PNG file, say): the
// bundle loaders give it for the kind RawBytesAsset::Kind without reading the bytes.
class RawBytesAsset {
public:
    // The kind of a packed file whose bytes are the asset itself.
    static constexpr std::string_view Kind = "RawBytes";

    std::vector<std::uint8_t> bytes;
};

}  // namespace quarnel::bundler
