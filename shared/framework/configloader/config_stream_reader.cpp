#include "shared/framework/configloader/config_stream_reader.h"

namespace korv {

std::string ConfigStreamReader::ReadString() {
    return std::string(ReadStringView());
}

std::string_view ConfigStreamReader::ReadStringView() {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        if (shift > 28) {
            // Five groups are the most a 32-bit length takes; more cannot name a length that fits.
            throw EndOfStreamException();
        }
        const std::uint8_t byte = ReadByte();
        length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
    }
    const auto bytes = ReadBytes(length);
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace korv
