#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "shared/framework/core/slot_map.h"
#include "shared/framework/serialization/dictionary_key_text.h"
#include "shared/framework/serialization/enum_serializers.h"
#include "shared/framework/serialization/serializer.h"
#include "shared/framework/serialization/time_serializers.h"
#include "shared/framework/serialization/tuple_serializers.h"
#include "shared/framework/serialization/value_serializers.h"

// The serializers of lists, arrays, sets and dictionaries. Elements are written by the serializer of
// their type without asking whether they should be; a collection whose element, key or value type
// has no serializer has none either (HasSerializer). Reading fills the current container in place,
// so element objects already held keep their identity. Arrays, lists and sets are BSON arrays (at
// the top level of a binary document the document's elements are the items, so raw array bytes read
// back as a collection); dictionaries are documents named by the key text (DictionaryKeyText).
namespace korv {

namespace detail {

// Writes every element of `range` as one BSON array.
template <class T, class Range>
void WriteItems(BsonWriter& writer, const Range& range) {
    writer.WriteStartArray();
    for (const auto& element : range) {
        BsonCodec<T>::Serialize(writer, element);
    }
    writer.WriteEndArray();
}

// Reads the items of the array at `items` over the elements of `list`: item i fills element i
// while there is one, later items are appended, elements past the last item are removed.
template <class T>
void ReadItemsOver(BsonReader& items, std::vector<T>& list, bool safeMode) {
    std::size_t count = 0;
    while (items.Next()) {
        if (count < list.size()) {
            if constexpr (std::is_same_v<T, bool>) {
                bool element = list[count];
                BsonCodec<T>::Deserialize(items, element, safeMode);
                list[count] = element;
            } else {
                BsonCodec<T>::Deserialize(items, list[count], safeMode);
            }
        } else {
            T element = New<T>::Create();
            BsonCodec<T>::Deserialize(items, element, safeMode);
            list.push_back(std::move(element));
        }
        ++count;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(count), list.end());
}

}  // namespace detail

// A list (never null): always written, also when empty. A stored value that is not an array
// (null, absent) reads as the empty list.
template <class T>
    requires(!std::is_same_v<T, std::uint8_t>)
struct BsonCodec<std::vector<T>> {
    static bool IsAvailable() { return HasSerializer<T>(); }
    static bool ShouldSerialize(const std::vector<T>&) { return true; }
    static void Serialize(BsonWriter& writer, const std::vector<T>& value) { detail::WriteItems<T>(writer, value); }
    static void Deserialize(const BsonReader& reader, std::vector<T>& current, bool safeMode) {
        BsonReader items;
        if (!reader.EnterArray(items)) {
            current.clear();
            return;
        }
        detail::ReadItemsOver(items, current, safeMode);
    }
};

// An array that may be null: null is left out (a BSON null where it must be written). A stored
// value that is not an array reads as null; an array fills the held elements in place.
template <class T>
    requires(!std::is_same_v<T, std::uint8_t>)
struct BsonCodec<std::optional<std::vector<T>>> {
    static bool IsAvailable() { return HasSerializer<T>(); }
    static bool ShouldSerialize(const std::optional<std::vector<T>>& value) { return value.has_value(); }
    static void Serialize(BsonWriter& writer, const std::optional<std::vector<T>>& value) {
        if (value) {
            detail::WriteItems<T>(writer, *value);
        } else {
            writer.WriteNull();
        }
    }
    static void Deserialize(const BsonReader& reader, std::optional<std::vector<T>>& current, bool safeMode) {
        BsonReader items;
        if (!reader.EnterArray(items)) {
            current.reset();
            return;
        }
        if (!current) {
            current.emplace();
        }
        detail::ReadItemsOver(items, *current, safeMode);
    }
};

// A set (never null): written as an array in its enumeration order. Reading empties the set and
// adds every item read, so a stored value that is not an array reads as the empty set.
template <class T, class Hash, class Equal>
struct BsonCodec<SlotSet<T, Hash, Equal>> {
    static bool IsAvailable() { return HasSerializer<T>(); }
    static bool ShouldSerialize(const SlotSet<T, Hash, Equal>&) { return true; }
    static void Serialize(BsonWriter& writer, const SlotSet<T, Hash, Equal>& value) {
        detail::WriteItems<T>(writer, value);
    }
    static void Deserialize(const BsonReader& reader, SlotSet<T, Hash, Equal>& current, bool safeMode) {
        current.clear();
        BsonReader items;
        if (!reader.EnterArray(items)) {
            return;
        }
        while (items.Next()) {
            T element = New<T>::Create();
            BsonCodec<T>::Deserialize(items, element, safeMode);
            current.insert(std::move(element));
        }
    }
};

// A dictionary (never null): a document with one element per entry in enumeration order, named by
// the key text. Reading merges: each element is read over the value held under its key (a new
// value is stored only once read), and the keys the document does not name are removed afterwards,
// in enumeration order. A stored value that is not a document empties the dictionary.
template <class K, class V, class Hash, class Equal>
struct BsonCodec<SlotMap<K, V, Hash, Equal>> {
    using Map = SlotMap<K, V, Hash, Equal>;

    static bool IsAvailable() { return HasSerializer<K>() && HasSerializer<V>(); }
    static bool ShouldSerialize(const Map&) { return true; }
    static void Serialize(BsonWriter& writer, const Map& value) {
        writer.WriteStartDocument();
        for (const auto& [key, element] : value) {
            writer.WriteName(DictionaryKeyText<K>::ToText(key));
            BsonCodec<V>::Serialize(writer, element);
        }
        writer.WriteEndDocument();
    }
    static void Deserialize(const BsonReader& reader, Map& current, bool safeMode) {
        BsonReader elements;
        if (!reader.EnterDocument(elements)) {
            current.clear();
            return;
        }
        SlotSet<K, Hash, Equal> unseen;
        unseen.reserve(current.size());
        for (const auto& entry : current) {
            unseen.insert(entry.first);
        }
        while (elements.Next()) {
            K key = DictionaryKeyText<K>::FromText(elements.Name());
            unseen.erase(key);
            if (auto held = current.find(key); held != current.end()) {
                BsonCodec<V>::Deserialize(elements, held->second, safeMode);
            } else {
                V element = New<V>::Create();
                BsonCodec<V>::Deserialize(elements, element, safeMode);
                current.insert_or_assign(std::move(key), std::move(element));
            }
        }
        for (const K& key : unseen) {
            current.erase(key);
        }
    }
};

}  // namespace korv
