#pragma once

#include <cstdint>
#include <vector>

#include "shared/framework/core/config_ids.h"
#include "shared/framework/serialization/serializer.h"
#include "shared/profile/cloud_id.h"
#include "shared/profile/scene_id.h"

namespace tamrows {

class BitArray;

// A growable set of yes/no facts per small non-negative index, one bit each: bit i is bit i mod 8
// (least significant first) of byte i div 8. Bits past the end read as false. Stored as one binary
// value holding the bytes exactly. The highest settable bit is 65535, so setting bits never makes
// the array longer than 8192 bytes; reads never allocate. One profile, one thread at a time.
class RawBitArray : public korv::ISelfSerializer {
public:
    // The highest bit index that can be set.
    static constexpr std::int32_t MaxBitIndex = 65535;

    ~RawBitArray() override = default;

    // Makes every bit false. The array keeps its length when (capacity + 7) / 8 bytes fit in it,
    // and is otherwise replaced by that many zero bytes; it never shrinks.
    void Clear(std::int32_t capacity);
    // Grows the array, keeping its bits, to hold `capacity` bits. Shared logic only.
    void EnsureCapacity(std::int32_t capacity);
    // The bytes themselves (not a copy).
    std::vector<std::uint8_t>& GetBackingData() noexcept { return data; }
    const std::vector<std::uint8_t>& GetBackingData() const noexcept { return data; }
    // A new BitArray over a copy of the bytes.
    BitArray GetCopy() const;
    // The sum of the bytes taken unsigned (0 for none); changes whenever a bit does, for views that
    // watch an array.
    std::int32_t GetContentHash() const noexcept;

    void Serialize(korv::BsonWriter& writer) const override;
    // Replaces the bytes by the stored ones, whatever their length. A stored value that is not
    // binary raises the reader's type error.
    void Deserialize(const korv::BsonReader& reader) override;
    bool ShouldSerialize() const override { return true; }

protected:
    RawBitArray() = default;
    explicit RawBitArray(std::vector<std::uint8_t> bytes) : data(std::move(bytes)) {}

    // The bit at `index`; false for a negative index or one past the end.
    bool GetBit(std::int32_t index) const noexcept {
        if (index < 0) return false;
        const auto byte = static_cast<std::size_t>(index) / 8;
        return byte < data.size() && ((data[byte] >> (index % 8)) & 1) != 0;
    }
    // Sets or clears the bit at `index`. Setting true past the end grows the array to exactly the
    // byte holding it; clearing past the end changes nothing. Throws korv::NotSupportedException
    // "Bit index is too large" above MaxBitIndex and korv::IndexOutOfRangeException for a negative
    // index; the array is unchanged then.
    void SetBit(std::int32_t index, bool value);

    std::vector<std::uint8_t> data;
};

// A bit array indexed by plain integers, read and set by anyone.
class BitArray final : public RawBitArray {
public:
    BitArray() = default;
    // (capacity + 7) / 8 zero bytes; none for a capacity below 1.
    explicit BitArray(std::int32_t capacity);
    // Wraps the given bytes (moved in, not copied).
    explicit BitArray(std::vector<std::uint8_t> bytes) : RawBitArray(std::move(bytes)) {}

    bool operator[](std::int32_t index) const noexcept { return GetBit(index); }
    // See RawBitArray::SetBit.
    void Set(std::int32_t index, bool value) { SetBit(index, value); }
};

// A bit array indexed by an id enumeration (its integer value is the bit index; negative ids read
// false and cannot be set). Reading is public; setting belongs to the shared logic.
template <class TId>
class IdBitArray : public RawBitArray {
public:
    bool operator[](TId id) const noexcept { return GetBit(static_cast<std::int32_t>(id)); }
    // See RawBitArray::SetBit. Shared logic only.
    void Set(TId id, bool value) { SetBit(static_cast<std::int32_t>(id), value); }
};

// The cleared objects of a scene and similar facts per scene object.
class SceneIdBitArray final : public IdBitArray<SceneId> {};
// Facts per config component of one container (completed expedition nodes, taken steps).
class FileIdBitArray final : public IdBitArray<korv::FileId> {};
// The open cloud groups of a scene.
class CloudIdBitArray final : public IdBitArray<CloudId> {};

}  // namespace tamrows
