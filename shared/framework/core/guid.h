#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korv {

// A 128-bit globally unique identifier. The bytes are kept in text order (the order of the hex
// digits of the "D" form); ToByteArray gives the runtime's mixed-endian layout, in which the first
// three groups are little-endian.
class Guid {
public:
    // The empty GUID 00000000-0000-0000-0000-000000000000.
    constexpr Guid() = default;
    // From 16 bytes in text order.
    explicit constexpr Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    static constexpr Guid Empty() { return Guid(); }
    // A fresh random (version 4) GUID from the device's random source. For identities only: rules
    // that client and server must agree on never call it.
    static Guid NewGuid();

    // Parses the "D" form (8-4-4-4-12 hex digits, either case), optionally in braces, or 32 plain
    // hex digits. Returns nothing for any other text.
    static std::optional<Guid> TryParse(std::string_view text);
    // As TryParse; throws std::invalid_argument with the text for a malformed one.
    static Guid Parse(std::string_view text);

    // From 16 bytes in the runtime's mixed-endian layout. Throws std::invalid_argument unless the
    // span holds exactly 16 bytes.
    static Guid FromByteArray(std::span<const std::uint8_t> bytes);
    // The 16 bytes in the runtime's mixed-endian layout.
    std::array<std::uint8_t, 16> ToByteArray() const;

    // The lower-case hyphenated "D" form, for example "6f9619ff-8b86-d011-b42d-00c04fc964ff".
    std::string ToString() const;

    // The bytes in text order.
    constexpr const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }
    constexpr bool IsEmpty() const { return *this == Guid(); }

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
    friend constexpr auto operator<=>(const Guid&, const Guid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

// Hash for unordered containers.
struct GuidHash {
    std::size_t operator()(const Guid& guid) const noexcept;
};

}  // namespace korv
