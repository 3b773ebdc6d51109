#pragma once

// The byte splitter fuzz targets read their input through, for the test build's replay programs,
// which g++ compiles without the fuzzer's own headers. It takes the same bytes in the same order
// as the fuzzer's (integers from the end of the input, strings from the front), so a seed drives
// a target down the same path in both builds. It carries only the members the targets use.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

class FuzzedDataProvider {
public:
    FuzzedDataProvider(const std::uint8_t* data, std::size_t size) : data_(data), remaining_(size) {}

    std::size_t remaining_bytes() const { return remaining_; }

    template <typename T>
    T ConsumeIntegral() {
        return ConsumeIntegralInRange(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    }

    // Up to sizeof(T) bytes from the end, as many as the range needs; 0 when the input is spent.
    template <typename T>
    T ConsumeIntegralInRange(T min, T max) {
        static_assert(std::is_integral_v<T>, "an integral type");
        static_assert(sizeof(T) <= sizeof(std::uint64_t), "at most 64 bits");
        if (min > max) std::abort();
        const std::uint64_t range = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
        std::uint64_t result = 0;
        std::size_t offset = 0;
        while (offset < sizeof(T) * CHAR_BIT && (range >> offset) > 0 && remaining_ != 0) {
            --remaining_;
            result = (result << CHAR_BIT) | data_[remaining_];
            offset += CHAR_BIT;
        }
        if (range != std::numeric_limits<std::uint64_t>::max()) result = result % (range + 1);
        return static_cast<T>(static_cast<std::uint64_t>(min) + result);
    }

    bool ConsumeBool() { return (1 & ConsumeIntegral<std::uint8_t>()) != 0; }

    // A value in [0, 1] from an integer of the float's width.
    template <typename T>
    T ConsumeProbability() {
        static_assert(std::is_floating_point_v<T>, "a floating-point type");
        using Bits = std::conditional_t<(sizeof(T) <= sizeof(std::uint32_t)), std::uint32_t, std::uint64_t>;
        T result = static_cast<T>(ConsumeIntegral<Bits>());
        result /= static_cast<T>(std::numeric_limits<Bits>::max());
        return result;
    }

    template <typename T>
    T ConsumeFloatingPointInRange(T min, T max) {
        if (min > max) std::abort();
        T range = 0;
        T result = min;
        if (max > T(0) && min < T(0) && max > min + std::numeric_limits<T>::max()) {
            // The range does not fit the type: halve it and let one bit pick the half.
            range = (max / 2) - (min / 2);
            if (ConsumeBool()) result += range;
        } else {
            range = max - min;
        }
        return result + range * ConsumeProbability<T>();
    }

    // Up to max_length bytes from the front; a backslash followed by anything but a second
    // backslash ends the string (both taken), two backslashes stand for one.
    std::string ConsumeRandomLengthString(std::size_t max_length) {
        std::string result;
        result.reserve(std::min(max_length, remaining_));
        for (std::size_t i = 0; i < max_length && remaining_ != 0; ++i) {
            char next = static_cast<char>(data_[0]);
            Advance(1);
            if (next == '\\' && remaining_ != 0) {
                next = static_cast<char>(data_[0]);
                Advance(1);
                if (next != '\\') break;
            }
            result += next;
        }
        result.shrink_to_fit();
        return result;
    }

private:
    void Advance(std::size_t bytes) {
        data_ += bytes;
        remaining_ -= bytes;
    }

    const std::uint8_t* data_;
    std::size_t remaining_;
};
