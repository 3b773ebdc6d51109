#pragma once

// Reads a fuzz input front to back, numbers little-endian, so that seeds can be written by hand;
// past its end every read gives zeros.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz {

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    bool Has(std::size_t n) const { return size_ - at_ >= n; }
    std::size_t remaining() const { return size_ - at_; }

    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t Half() {
        const std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | (Byte() << 8));
    }
    std::uint32_t Word() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return value;
    }
    // A float by its four bytes' bits (NaNs and infinities included).
    float Float() {
        const std::uint32_t bits = Word();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Two bytes folded into [lo, hi].
    std::int32_t Int(std::int32_t lo, std::int32_t hi) {
        const std::int64_t span = std::int64_t{hi} - lo + 1;
        return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(Half()) % span);
    }
    // Two bytes as a fraction of [lo, hi].
    float Fraction(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Half()) / 65535.0f; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace fuzz
