#include "shared/framework/core/guid.h"

#include <stdexcept>

#include "shared/framework/core/run_seed.h"

namespace korv {
namespace {

// The value of each hex digit character; -1 for every other byte.
constexpr std::array<std::int8_t, 256> kHexValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int c = '0'; c <= '9'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'A' + 10);
    return values;
}();

int HexValue(char c) { return kHexValues[static_cast<unsigned char>(c)]; }

// Text-order byte positions that swap with the mixed-endian layout: the first group (4 bytes) and
// the next two (2 bytes each) are stored little-endian.
constexpr std::array<int, 16> kMixedOrder = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

}  // namespace

Guid Guid::NewGuid() {
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t value = RunSeed::Next();
        for (std::size_t j = 0; j < 4; ++j) {
            bytes[i + j] = static_cast<std::uint8_t>(value >> (8 * j));
        }
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
        text = text.substr(1, 36);
    }
    const bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32) {
        return std::nullopt;
    }
    if (hyphenated && (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')) {
        return std::nullopt;
    }
    // Where each byte's two digits start: past the hyphens when there are any.
    static constexpr std::array<std::uint8_t, 16> kHyphenated = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    static constexpr std::array<std::uint8_t, 16> kPlain = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30};
    // Configs carry every asset reference as this text, so it is parsed once per reference loaded:
    // one table load per digit, the layout picked once rather than per byte, and the digits checked
    // together at the end.
    const std::array<std::uint8_t, 16>& starts = hyphenated ? kHyphenated : kPlain;
    const char* digits = text.data();
    std::array<std::uint8_t, 16> bytes{};
    int invalid = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexValue(digits[starts[i]]);
        const int low = HexValue(digits[starts[i] + 1]);
        invalid |= high | low;
        bytes[i] = static_cast<std::uint8_t>((high << 4) | (low & 0x0F));
    }
    if (invalid < 0) {
        return std::nullopt;
    }
    return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
    if (auto guid = TryParse(text)) {
        return *guid;
    }
    throw std::invalid_argument("Unrecognized GUID format: '" + std::string(text) + "'");
}

Guid Guid::FromByteArray(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != 16) {
        throw std::invalid_argument("Byte array for GUID must be exactly 16 bytes long.");
    }
    std::array<std::uint8_t, 16> text{};
    for (std::size_t i = 0; i < 16; ++i) {
        text[kMixedOrder[i]] = bytes[i];
    }
    return Guid(text);
}

std::array<std::uint8_t, 16> Guid::ToByteArray() const {
    std::array<std::uint8_t, 16> mixed{};
    for (std::size_t i = 0; i < 16; ++i) {
        mixed[i] = bytes_[kMixedOrder[i]];
    }
    return mixed;
}

std::string Guid::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kDigits[bytes_[i] >> 4];
        text += kDigits[bytes_[i] & 0x0F];
    }
    return text;
}

std::size_t GuidHash::operator()(const Guid& guid) const noexcept {
    std::size_t hash = 1469598103934665603ull;
    for (std::uint8_t byte : guid.Bytes()) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

}  // namespace korv
