#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace korv {

// Plain bit reinterpretations of values, with no range checks. Bytes are taken in memory order.
class SerializationUtilities {
public:
    // The first four bytes of the value as an int; an enumeration narrower than four bytes fills
    // the low bytes and leaves the rest 0.
    template <class T>
        requires std::is_trivially_copyable_v<T>
    static std::int32_t EnumToInt(T value) {
        return Reinterpret<T, std::int32_t>(value);
    }
    // The enumeration value whose bytes are the first sizeof(T) bytes of the int (an enumeration
    // wider than four bytes gets 0 in its high bytes).
    template <class T>
        requires std::is_trivially_copyable_v<T>
    static T IntToEnum(std::int32_t value) {
        return Reinterpret<std::int32_t, T>(value);
    }
    // The bytes of `from` read as a TTo. When TTo is larger than TFrom its remaining bytes are 0
    // rather than whatever follows `from` in memory.
    template <class TFrom, class TTo>
        requires(std::is_trivially_copyable_v<TFrom> && std::is_trivially_copyable_v<TTo>)
    static TTo Reinterpret(const TFrom& from) {
        unsigned char bytes[sizeof(TTo)] = {};
        std::memcpy(bytes, &from, std::min(sizeof(TFrom), sizeof(TTo)));
        TTo result;
        std::memcpy(&result, bytes, sizeof(TTo));
        return result;
    }
};

}  // namespace korv
