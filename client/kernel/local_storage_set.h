#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "shared/framework/serialization/collection_serializers.h"

namespace tamrows::client {

namespace local_storage_detail {

// Whether two elements are one: config references (shared pointers to an object with an item id)
// by their item id, so that a set filled before a configs reload still knows the reloaded
// objects; every other element by value.
template <class T>
bool SameElement(const T& a, const T& b) {
    return a == b;
}
template <class U>
    requires requires(const U& u) { u.itemId == u.itemId; }
bool SameElement(const std::shared_ptr<U>& a, const std::shared_ptr<U>& b) {
    if (a == nullptr || b == nullptr) return a == b;
    return a == b || a->itemId == b->itemId;
}

}  // namespace local_storage_detail

// A persisted set kept as a list in insertion order without duplicates (seen-item marks). Stored
// as the array of its elements; the list is absent until the first Add or initial values.
template <class T>
class LocalStorageSet {
public:
    LocalStorageSet() = default;
    LocalStorageSet(std::initializer_list<T> values) { UpdateSet(std::vector<T>(values)); }

    std::int32_t Count() const noexcept { return set ? static_cast<std::int32_t>(set->size()) : 0; }
    // Appends the value unless it is already contained.
    void Add(const T& value) {
        if (!set) set.emplace();
        if (!Contains(value)) set->push_back(value);
    }
    void Remove(const T& value) {
        if (!set) return;
        const auto found = std::find_if(set->begin(), set->end(), [&](const T& held) { return local_storage_detail::SameElement(held, value); });
        if (found != set->end()) set->erase(found);
    }
    bool Contains(const T& value) const {
        return set && std::any_of(set->begin(), set->end(), [&](const T& held) { return local_storage_detail::SameElement(held, value); });
    }
    // True as soon as one of the values is not in the set; false for no values.
    template <class Range>
    bool HasNewItems(const Range& values) const {
        return HasNewItems(values, [](const T& value) { return value; });
    }
    // The same, each value mapped by the selector first.
    template <class Range, class Selector>
    bool HasNewItems(const Range& values, Selector selector) const {
        for (const auto& value : values) {
            if (!Contains(selector(value))) return true;
        }
        return false;
    }
    // Replaces the content with the values in their order.
    template <class Range>
    void UpdateSet(const Range& values) {
        set.emplace(std::begin(values), std::end(values));
    }
    void Clear() {
        if (set) set->clear();
    }
    // The backing list (absent until first used).
    std::optional<std::vector<T>>& Raw() noexcept { return set; }

    std::optional<std::vector<T>> set;
};

}  // namespace tamrows::client

namespace korv {

// A LocalStorageSet is the array of its elements; reading replaces the list.
template <class T>
struct BsonCodec<tamrows::client::LocalStorageSet<T>> {
    using Set = tamrows::client::LocalStorageSet<T>;
    using List = std::optional<std::vector<T>>;
    static bool IsAvailable() { return BsonCodec<List>::IsAvailable(); }
    static bool ShouldSerialize(const Set& value) { return BsonCodec<List>::ShouldSerialize(value.set); }
    static void Serialize(BsonWriter& writer, const Set& value) { BsonCodec<List>::Serialize(writer, value.set); }
    static void Deserialize(const BsonReader& reader, Set& current, bool safeMode) {
        current.set.reset();
        BsonCodec<List>::Deserialize(reader, current.set, safeMode);
    }
};

}  // namespace korv
