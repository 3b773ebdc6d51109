#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korv {

// A 12-byte BSON object id. The all-zero id is the empty one.
class ObjectId {
public:
    constexpr ObjectId() = default;
    explicit constexpr ObjectId(const std::array<std::uint8_t, 12>& bytes) : bytes_(bytes) {}

    // A fresh id from the process's object-id generator (time, process and counter parts).
    static ObjectId GenerateNewId();
    // Parses 24 hexadecimal digits (either case); nothing for any other text.
    static std::optional<ObjectId> TryParse(std::string_view text);

    // The 24 lower-case hexadecimal digits.
    std::string ToString() const;

    constexpr const std::array<std::uint8_t, 12>& Bytes() const { return bytes_; }
    constexpr bool IsEmpty() const { return *this == ObjectId(); }

    friend constexpr bool operator==(const ObjectId&, const ObjectId&) = default;
    friend constexpr auto operator<=>(const ObjectId&, const ObjectId&) = default;

private:
    std::array<std::uint8_t, 12> bytes_{};
};

}  // namespace korv
