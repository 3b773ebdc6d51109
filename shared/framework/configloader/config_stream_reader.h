#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "shared/framework/configloader/config_errors.h"

namespace korv {

// Reads the primitives of a packed configuration from a byte span (little-endian). Every read is
// checked against the end: a read past it throws EndOfStreamException and consumes nothing.
class ConfigStreamReader {
public:
    explicit ConfigStreamReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t Remaining() const noexcept { return data_.size() - position_; }
    bool AtEnd() const noexcept { return position_ == data_.size(); }

    std::uint8_t ReadByte() {
        Require(1);
        return data_[position_++];
    }
    std::int32_t ReadInt32() {
        Require(4);
        const std::int32_t value = LoadInt32(data_.data() + position_);
        position_ += 4;
        return value;
    }
    // The little-endian int at `bytes` (4 readable bytes): one load on a little-endian host.
    static std::int32_t LoadInt32(const std::uint8_t* bytes) noexcept {
        if constexpr (std::endian::native == std::endian::little) {
            std::int32_t value;
            std::memcpy(&value, bytes, sizeof(value));
            return value;
        } else {
            std::uint32_t value = 0;
            for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[i];
            return static_cast<std::int32_t>(value);
        }
    }
    // One byte, true when non-zero.
    bool ReadBool() { return ReadByte() != 0; }
    // A length (7 bits per byte, least significant group first, at most 5 bytes) and that many
    // UTF-8 bytes.
    std::string ReadString();
    // The same, as a view of the bytes being read (valid while they are).
    std::string_view ReadStringView();
    // The next n bytes, as they are.
    std::span<const std::uint8_t> ReadBytes(std::size_t n) {
        Require(n);
        auto result = data_.subspan(position_, n);
        position_ += n;
        return result;
    }

private:
    void Require(std::size_t n) const {
        if (n > Remaining()) throw EndOfStreamException();
    }

    std::span<const std::uint8_t> data_;
    std::size_t position_ = 0;
};

}  // namespace korv
