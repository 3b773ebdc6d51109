#pragma once

#include <cstdint>
#include <vector>

#include "shared/framework/serialization/serializer.h"

namespace tamrows {

// A growable byte array stored as one binary value holding the bytes exactly. One profile, one
// thread at a time.
class RawByteArray : public korv::ISelfSerializer {
public:
    RawByteArray() = default;
    ~RawByteArray() override = default;

    // A new array over a copy of the bytes.
    RawByteArray GetCopy() const { return RawByteArray(std::vector<std::uint8_t>(data)); }
    // Zeroes every byte when `capacity` bytes fit in the array (the length stays), else replaces
    // it by `capacity` zero bytes; never shrinks. Shared logic only.
    void Clear(std::int32_t capacity);
    // Grows the array to `capacity` bytes, keeping its content. Shared logic only.
    void EnsureCapacity(std::int32_t capacity);
    // The bytes themselves (not a copy).
    const std::vector<std::uint8_t>& GetBackingData() const noexcept { return data; }

    void Serialize(korv::BsonWriter& writer) const override;
    // Replaces the bytes by the stored ones, then runs AfterDeserialize. A stored value that is not
    // binary raises the reader's type error.
    void Deserialize(const korv::BsonReader& reader) override;
    bool ShouldSerialize() const override { return true; }

protected:
    // Run after every read, once the bytes are replaced; does nothing here.
    virtual void AfterDeserialize() {}

    std::vector<std::uint8_t> data;

private:
    explicit RawByteArray(std::vector<std::uint8_t> bytes) : data(std::move(bytes)) {}
};

}  // namespace tamrows
