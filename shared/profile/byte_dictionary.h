#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "shared/framework/core/slot_map.h"
#include "shared/profile/byte_array.h"

namespace tamrows {

// A map from byte to byte (at most 256 entries), stored as its byte image: for each entry in
// entry order (the slot order of korv::SlotMap) the key byte followed by the value byte, so the
// stored bytes are always 2 × Count long. One profile, one thread at a time.
class ByteDictionary final : public RawByteArray {
public:
    using Map = korv::SlotMap<std::uint8_t, std::uint8_t>;
    using Pair = std::pair<const std::uint8_t, std::uint8_t>;

    // The key's value; throws korv::KeyNotFoundException for a missing key.
    std::uint8_t operator[](std::uint8_t key) const;
    // Sets the entry (a present key keeps its place).
    void Set(std::uint8_t key, std::uint8_t value);
    // Adds a new entry; a present key throws korv::ArgumentException and changes nothing.
    void Add(std::uint8_t key, std::uint8_t value);
    // Sets the entry like Set.
    void Add(const Pair& pair) { Set(pair.first, pair.second); }
    // Removes the key's entry; answers whether it was present.
    bool Remove(std::uint8_t key);
    // Removes the entry only when the key holds that value; answers whether it removed.
    bool Remove(const Pair& pair);
    // Whether the key holds that value.
    bool Contains(const Pair& pair) const;
    bool ContainsKey(std::uint8_t key) const { return transient.contains(key); }
    // The key's value into `value` and true; 0 and false when missing.
    bool TryGetValue(std::uint8_t key, std::uint8_t& value) const;
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(transient.size()); }
    bool IsReadOnly() const noexcept { return false; }
    // Empties the map and its bytes. RawByteArray::Clear(capacity) stays reachable for the raw
    // bytes but leaves the map as it was.
    void Clear();
    using RawByteArray::Clear;
    // The keys and the values, in entry order.
    std::vector<std::uint8_t> Keys() const;
    std::vector<std::uint8_t> Values() const;
    // Copies the entries, in entry order, into `target` from position `index`; throws
    // korv::ArgumentException when they do not fit.
    void CopyTo(std::vector<std::pair<std::uint8_t, std::uint8_t>>& target, std::int32_t index) const;

    Map::const_iterator begin() const noexcept { return transient.begin(); }
    Map::const_iterator end() const noexcept { return transient.end(); }

protected:
    // Rebuilds the map from the bytes read: pairs in order, a later pair of the same key
    // overwriting an earlier one, a final odd byte ignored. The bytes are kept as read.
    void AfterDeserialize() override;

private:
    // Rewrites the byte image from the map.
    void WriteImage();

    Map transient;
};

}  // namespace tamrows
