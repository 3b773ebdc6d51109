#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "shared/framework/core/slot_map.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows {

// Implemented by a collection value that wants to learn the key it is stored under (a progress
// record keeping its config, for instance). The collection calls SetKey with `valid` already true
// before it stores the value; setting `valid` to false refuses the key.
template <class TKey>
class ICollectionKey {
public:
    virtual ~ICollectionKey() = default;
    virtual void SetKey(const TKey& key, bool& valid) = 0;
};

namespace detail {

template <class T>
struct IsSharedPointer : std::false_type {};
template <class T>
struct IsSharedPointer<std::shared_ptr<T>> : std::true_type {};

// Runs the value's key check (ICollectionKey) when it has one, held directly or through a shared
// pointer; answers whether the value accepts the key.
template <class TKey, class TValue>
bool AcceptsKey(TValue& value, const TKey& key) {
    bool valid = true;
    if constexpr (std::is_base_of_v<ICollectionKey<TKey>, TValue>) {
        value.SetKey(key, valid);
    } else if constexpr (IsSharedPointer<TValue>::value) {
        if constexpr (std::is_base_of_v<ICollectionKey<TKey>, typename TValue::element_type>) {
            if (value) value->SetKey(key, valid);
        }
    }
    return valid;
}

}  // namespace detail

// The keyed container of profile module state: one value per key, stored as one BSON document with
// one element per entry, named by the key's text (KeyToString) and read back through StringToKey.
// Entries enumerate, and are written, in the slot order of korv::SlotMap, which client and server
// reproduce for the same history of changes.
//
// Changing the collection while it is enumerated is allowed: the first change made while an
// iterator is live copies the map, and every running enumeration finishes over the state it
// started with. Reading a missing key answers DefaultValue without storing it; only GetOrAdd stores
// it. Reading a document merges into the existing entries (values filled in place).
//
// TValue is held by value; a class value that must keep its identity across reads is held as a
// std::shared_ptr. The changing operations (Set, GetOrAdd, Remove, Clear) belong to the shared game
// logic; presentation code only reads. One profile, one thread at a time: nothing is locked.
template <class TKey, class TValue, class Hash = korv::SlotHash<TKey>, class Equal = std::equal_to<>>
class Collection : public korv::ISelfSerializer {
public:
    using Map = korv::SlotMap<TKey, TValue, Hash, Equal>;
    using Entry = typename Map::value_type;

    // The end of an enumeration.
    struct Sentinel {};

    // A live enumeration over the map that was current when it was made. Move-only; releases its
    // hold on the collection when destroyed or disposed. Must not outlive its collection.
    class Iterator {
    public:
        Iterator(Iterator&& other) noexcept
            : map_(std::move(other.map_)),
              position_(other.position_),
              collection_(std::exchange(other.collection_, nullptr)),
              version_(std::exchange(other.version_, -1)) {}
        Iterator(const Iterator&) = delete;
        Iterator& operator=(const Iterator&) = delete;
        Iterator& operator=(Iterator&&) = delete;
        ~Iterator() { Dispose(); }

        // The current key-value pair; valid while the iterator lives.
        const Entry& operator*() const { return *position_; }
        const Entry* operator->() const { return &*position_; }
        Iterator& operator++() {
            ++position_;
            return *this;
        }
        bool operator==(Sentinel) const { return position_ == map_->end(); }

        // Enumerations cannot restart: throws korv::InvalidOperationException.
        void Reset() { throw korv::InvalidOperationException("Operation is not valid due to the current state of the object."); }
        // Releases the iterator; a second call does nothing.
        void Dispose() noexcept {
            if (collection_ != nullptr && version_ == collection_->version_) {
                --collection_->iterators_;
            }
            collection_ = nullptr;
            version_ = -1;
        }

    private:
        friend class Collection;
        explicit Iterator(const Collection& owner)
            : map_(owner.values_), position_(map_->begin()), collection_(&owner), version_(owner.version_) {
            ++owner.iterators_;
        }

        std::shared_ptr<const Map> map_;
        typename Map::const_iterator position_;
        const Collection* collection_;
        std::int32_t version_;
    };

    // The values of the map current when the view was made, in entry order.
    class ValuesView {
    public:
        class const_iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = TValue;
            using difference_type = std::ptrdiff_t;
            using pointer = const TValue*;
            using reference = const TValue&;

            const_iterator() = default;
            explicit const_iterator(typename Map::const_iterator position) : position_(position) {}
            const TValue& operator*() const { return position_->second; }
            const TValue* operator->() const { return &position_->second; }
            const_iterator& operator++() {
                ++position_;
                return *this;
            }
            const_iterator operator++(int) {
                const_iterator old = *this;
                ++position_;
                return old;
            }
            friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.position_ == b.position_; }

        private:
            typename Map::const_iterator position_;
        };

        explicit ValuesView(std::shared_ptr<const Map> map) : map_(std::move(map)) {}
        const_iterator begin() const { return const_iterator(map_->begin()); }
        const_iterator end() const { return const_iterator(map_->end()); }
        std::int32_t Count() const { return static_cast<std::int32_t>(map_->size()); }

    private:
        std::shared_ptr<const Map> map_;
    };

    Collection() : values_(std::make_shared<Map>()) {}
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;
    // Takes the entries of `other`, which is left empty. Not while either is enumerated.
    Collection(Collection&& other) noexcept : values_(std::exchange(other.values_, std::make_shared<Map>())) {}
    ~Collection() override = default;

    // The stored value, or DefaultValue(key) when the key is absent (nothing is stored).
    TValue operator[](const TKey& key) const {
        const auto found = values_->find(key);
        return found != values_->end() ? found->second : DefaultValue(key);
    }
    // Stores `value` under `key` (a present key keeps its place). Throws korv::NotSupportedException
    // "The key is not valid", changing nothing, when the value refuses the key. Shared logic only.
    void Set(const TKey& key, TValue value) {
        RequireKeyAccepted(value, key);
        ForkIfEnumerated();
        values_->insert_or_assign(key, std::move(value));
    }
    // The stored value; when absent, stores DefaultValue(key) and answers it (the key check of Set
    // applies). Shared logic only.
    TValue GetOrAdd(const TKey& key) {
        if (const auto found = values_->find(key); found != values_->end()) return found->second;
        TValue value = DefaultValue(key);
        RequireKeyAccepted(value, key);
        ForkIfEnumerated();
        values_->insert_or_assign(key, value);
        return value;
    }
    // Removes the key's entry, if any. Shared logic only.
    void Remove(const TKey& key) {
        ForkIfEnumerated();
        values_->erase(key);
    }
    // Removes every entry; later insertions start the entry order afresh. Shared logic only.
    void Clear() {
        ForkIfEnumerated();
        values_->clear();
    }

    bool ContainsKey(const TKey& key) const { return values_->contains(key); }
    // The stored value into `value` and true; when absent the zero value and false.
    bool TryGetValue(const TKey& key, TValue& value) const {
        if (const auto found = values_->find(key); found != values_->end()) {
            value = found->second;
            return true;
        }
        value = TValue{};
        return false;
    }
    std::int32_t Count() const { return static_cast<std::int32_t>(values_->size()); }
    // A view of the current values; a view taken before a change made during an enumeration keeps
    // showing the old values.
    ValuesView Values() const { return ValuesView(values_); }

    // A new live enumeration in entry order (also what range-for uses).
    Iterator GetEnumerator() const { return Iterator(*this); }
    Iterator begin() const { return GetEnumerator(); }
    Sentinel end() const { return {}; }

    // Always true: a collection is written also when empty.
    bool ShouldSerialize() const override { return true; }
    // Writes one document: an element per entry in entry order, named KeyToString(key), the value
    // written by TValue's serializer whatever it holds.
    void Serialize(korv::BsonWriter& writer) const override {
        writer.WriteStartDocument();
        for (const auto& [key, value] : *values_) {
            writer.WriteName(KeyToString(key));
            korv::BsonCodec<TValue>::Serialize(writer, value);
        }
        writer.WriteEndDocument();
    }
    // Merges a stored document: each element whose name resolves to a key is read over the value
    // held under it (new keys are added), elements resolving to nothing are skipped, and held keys
    // the document does not name are removed. A stored value that is not a document leaves the
    // collection as it was. A value refusing its key is not stored, and an entry already held under
    // that key stays. Errors of StringToKey or of the value serializer stop the read there.
    void Deserialize(const korv::BsonReader& reader) override {
        korv::BsonReader elements;
        if (!reader.EnterDocument(elements)) return;
        korv::SlotSet<TKey, Hash, Equal> unseen;
        unseen.reserve(values_->size());
        for (const auto& entry : *values_) unseen.insert(entry.first);
        while (elements.Next()) {
            std::optional<TKey> key = StringToKey(elements.Name());
            if (!key) continue;
            unseen.erase(*key);
            const auto held = values_->find(*key);
            TValue value = held != values_->end() ? held->second : TValue{};
            korv::BsonCodec<TValue>::Deserialize(elements, value, false);
            if (!detail::AcceptsKey(value, *key)) continue;
            values_->insert_or_assign(std::move(*key), std::move(value));
        }
        for (const TKey& key : unseen) values_->erase(key);
    }

protected:
    // The value answered for a missing key; the zero value of TValue by default.
    virtual TValue DefaultValue(const TKey& key) const {
        (void)key;
        return TValue{};
    }
    // The element name of the key.
    virtual std::string KeyToString(const TKey& key) const = 0;
    // The key of an element name, or nullopt when the name resolves to nothing (the element is
    // then skipped).
    virtual std::optional<TKey> StringToKey(std::string_view name) const = 0;

private:
    void RequireKeyAccepted(TValue& value, const TKey& key) const {
        if (!detail::AcceptsKey(value, key)) throw korv::NotSupportedException("The key is not valid");
    }
    // Gives the collection a copy of the map of its own when iterators are live, so they keep
    // seeing the map they started on.
    void ForkIfEnumerated() {
        if (iterators_ == 0) return;
        values_ = std::make_shared<Map>(*values_);
        iterators_ = 0;
        ++version_;
    }

    std::shared_ptr<Map> values_;
    // Live iterators over the current values_.
    mutable std::int32_t iterators_ = 0;
    // Increased at each fork; iterators of an older version no longer count.
    std::int32_t version_ = 0;
};

// A collection keyed by text; the element name is the key itself.
template <class TValue>
class StringCollection : public Collection<std::string, TValue> {
protected:
    std::string KeyToString(const std::string& key) const override { return key; }
    std::optional<std::string> StringToKey(std::string_view name) const override { return std::string(name); }
};

}  // namespace tamrows
