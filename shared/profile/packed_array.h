#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "shared/framework/serialization/bson_reader.h"
#include "shared/framework/serialization/bson_writer.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/framework/serialization/serializer.h"

namespace tamrows {

// An array of small plain value records stored as one binary value: the elements' raw bytes in
// memory layout (padding included), element 0 first, then one byte holding the element size. A
// stored array whose record size differs is read field-prefix-wise: a grown record reads its new
// trailing bytes as zero, a shrunk one drops the stored trailing bytes. One profile, one thread at
// a time.
template <class T>
class PackedArray : public korv::ISelfSerializer {
    static_assert(std::is_trivially_copyable_v<T>, "PackedArray holds plain value records only");

public:
    PackedArray() = default;
    explicit PackedArray(std::vector<T> elements) : data(std::move(elements)) {}

    // The elements.
    std::vector<T> data;

    // Element i by reference; i must be below Count().
    T& operator[](std::int32_t i) { return data[static_cast<std::size_t>(i)]; }
    const T& operator[](std::int32_t i) const { return data[static_cast<std::size_t>(i)]; }
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(data.size()); }

    // An empty array is not written at all.
    bool ShouldSerialize() const override { return !data.empty(); }

    // Writes the stored form; a record larger than 255 bytes raises NotSupportedException
    // "PackedArray object data is too large" and writes nothing.
    void Serialize(korv::BsonWriter& writer) const override {
        if constexpr (sizeof(T) > 255) {
            throw korv::NotSupportedException("PackedArray object data is too large");
        } else {
            std::vector<std::uint8_t> bytes(data.size() * sizeof(T) + 1);
            if (!data.empty()) std::memcpy(bytes.data(), data.data(), data.size() * sizeof(T));
            bytes.back() = static_cast<std::uint8_t>(sizeof(T));
            writer.WriteBinary(bytes);
        }
    }

    // Reads a binary value (an absent one reads as no bytes). Fewer than 2 bytes or a size byte of
    // 0 give the empty array; else (length - 1) / size elements, each from the first
    // min(size, sizeof(T)) stored bytes of its record, the rest zero.
    void Deserialize(const korv::BsonReader& reader) override {
        const std::span<const std::uint8_t> bytes = reader.ReadBinary();
        data.clear();
        if (bytes.size() < 2) return;
        const std::size_t stored = bytes.back();
        if (stored == 0) return;
        const std::size_t count = (bytes.size() - 1) / stored;
        if (count == 0) return;
        data.assign(count, T{});
        if (stored == sizeof(T)) {
            std::memcpy(data.data(), bytes.data(), count * sizeof(T));
            return;
        }
        const std::size_t copied = std::min(stored, sizeof(T));
        for (std::size_t i = 0; i < count; ++i) {
            std::memset(&data[i], 0, sizeof(T));
            std::memcpy(&data[i], bytes.data() + i * stored, copied);
        }
    }
};

}  // namespace tamrows
