#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/contracts/free_form_object.h"
#include "shared/framework/core/slot_map.h"

// The map from text to text carried by event records (player parameters, event details). Keys are
// texts; a value may be absent. Enumeration follows the slot order of korv::SlotMap: insertion order,
// with a removed slot reused by the next insertion (last freed first). Records share their
// maps by reference, so a map compares by identity. Not thread-safe; the producer fills it before
// handing the record over.
namespace quarnel {

class StringDictionary final : public FreeFormObject {
public:
    using Value = std::optional<std::string>;
    using Entry = std::pair<std::string, Value>;

    StringDictionary() = default;

    std::size_t Count() const noexcept { return entries_.size(); }
    bool ContainsKey(std::string_view key) const { return entries_.contains(key); }

    // Adds a new pair; throws ArgumentException "An item with the same key has already been added.
    // Key: {key}" when the key is present.
    void Add(std::string key, Value value);
    // Adds the pair or replaces the value of a present key (keeping its position).
    void Set(std::string key, Value value);
    // The value of a key, or null when the key is absent.
    const Value* Find(std::string_view key) const;
    // The value of a key; throws std::out_of_range "The given key '{key}' was not present in the
    // dictionary." when the key is absent.
    const Value& At(std::string_view key) const;
    // Removes the key; false when it was absent.
    bool Remove(std::string_view key);
    void Clear();

    // Calls f(key, value) for every pair in enumeration order.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& [key, value] : entries_) f(key, value);
    }
    // The pairs in enumeration order.
    std::vector<Entry> Entries() const;

    // A JSON object of the pairs (absent values as null), in enumeration order.
    void WriteJson(boost::json::value& out) const override;
    // "{key: value, key: value}" in enumeration order, for logs.
    std::string ToString() const override;

private:
    korv::SlotMap<std::string, Value> entries_;
};

}  // namespace quarnel
