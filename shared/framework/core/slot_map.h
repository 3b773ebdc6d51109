#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The slot-ordered hash containers behind every persisted dictionary and set. Client and server
// write these containers in their enumeration order and compare the bytes, so the order is part of
// the stored format: entries sit in slots numbered from 0; a new entry takes the slot most recently
// freed by a removal that is still free (last freed, first reused), else the slot after all used
// ones; enumeration walks the slots in number order, skipping free ones. Clear frees every slot and
// starts again from slot 0; a copy holds the entries in enumeration order with no free slots.
// Value references stay valid until their entry is removed (slots never move). Not thread-safe.
namespace korv {

// The hash of slot-container keys: texts hash as std::string_view, so a std::string key can be
// looked up by any text without a copy; every other key type uses std::hash.
template <class K>
struct SlotHash {
    using is_transparent = void;
    std::size_t operator()(const K& key) const noexcept(noexcept(std::hash<K>()(key))) { return std::hash<K>()(key); }
};

template <>
struct SlotHash<std::string> {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>()(key); }
};

namespace detail {

// The slot table shared by SlotMap and SlotSet. `Item` is what a slot holds; `KeyOf` extracts the
// key from it.
template <class Key, class Item, class KeyOf, class Hash, class Equal>
class SlotTable {
    // One slot: its item (none while free), the item's hash, its own number, and the next slot of
    // its bucket chain (or, while free, the next free slot). Buckets point straight at slots, so
    // a lookup reads the bucket and then the slot, as a node-based map does.
    struct Cell {
        std::optional<Item> item;
        std::uint32_t index = 0;
        Cell* next = nullptr;
        std::size_t hash = 0;
    };

    // Slots live in blocks that never move: block b holds kFirstBlock << b slots, so slot i sits in
    // block bit_width(i + kFirstBlock) - 1 - log2(kFirstBlock), and a small table allocates little.
    static constexpr std::size_t kFirstBlockShift = 3;
    static constexpr std::size_t kFirstBlock = std::size_t{1} << kFirstBlockShift;
    using Block = std::unique_ptr<Cell[]>;
    // Keys that are cheaper to compare than their stored hash is to check.
    static constexpr bool kScalarKey = std::is_scalar_v<Key>;

    // A slot and the end of the block holding it; an end just past the slot itself stands for
    // "not known yet" and makes the next step look the block up.
    template <class C>
    struct Place {
        C* at = nullptr;
        C* blockEnd = nullptr;
    };

    class Storage {
    public:
        Storage() = default;
        Storage(Storage&& other) noexcept : blocks_(std::move(other.blocks_)), size_(std::exchange(other.size_, 0)) {}
        Storage& operator=(Storage&& other) noexcept {
            blocks_ = std::move(other.blocks_);
            size_ = std::exchange(other.size_, 0);
            return *this;
        }

        std::size_t size() const noexcept { return size_; }
        Place<Cell> PlaceOf(std::size_t index) noexcept {
            const std::size_t shifted = index + kFirstBlock;
            const std::size_t top = static_cast<std::size_t>(std::bit_width(shifted)) - 1;
            Cell* block = blocks_[top - kFirstBlockShift].get();
            return {block + (shifted - (std::size_t{1} << top)), block + (std::size_t{1} << top)};
        }
        Place<const Cell> PlaceOf(std::size_t index) const noexcept {
            const auto place = const_cast<Storage*>(this)->PlaceOf(index);
            return {place.at, place.blockEnd};
        }
        // Appends a free slot and answers it.
        Cell& Grow() {
            const std::size_t shifted = size_ + kFirstBlock;
            const std::size_t top = static_cast<std::size_t>(std::bit_width(shifted)) - 1;
            if (top - kFirstBlockShift == blocks_.size()) blocks_.push_back(std::make_unique<Cell[]>(std::size_t{1} << top));
            Cell& cell = *PlaceOf(size_).at;
            cell.index = static_cast<std::uint32_t>(size_++);
            return cell;
        }
        // Drops the last slot, which must be free (its block stays for the next Grow).
        void Shrink() noexcept { --size_; }
        void clear() noexcept {
            blocks_.clear();
            size_ = 0;
        }

    private:
        std::vector<Block> blocks_;
        std::size_t size_ = 0;
    };

public:
    template <bool Const>
    class Iter {
        using Slots = std::conditional_t<Const, const Storage, Storage>;
        using Slot = std::conditional_t<Const, const Cell, Cell>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const Item*, Item*>;
        using reference = std::conditional_t<Const, const Item&, Item&>;

        Iter() = default;
        // The first entry at or after slot `index`.
        Iter(Slots* slots, std::size_t index) : slots_(slots), index_(index) {
            if (index_ < slots_->size()) place_ = slots_->PlaceOf(index_);
            Settle();
        }
        // A non-const iterator converts to a const one.
        template <bool C = Const, class = std::enable_if_t<C>>
        Iter(const Iter<false>& other)
            : slots_(other.slots_), index_(other.index_), place_{other.place_.at, other.place_.blockEnd} {}

        reference operator*() const { return *place_.at->item; }
        pointer operator->() const { return &*place_.at->item; }
        Iter& operator++() {
            Step();
            Settle();
            return *this;
        }
        Iter operator++(int) {
            Iter old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const Iter& a, const Iter& b) { return a.index_ == b.index_; }
        // The slot number of the entry.
        std::size_t SlotIndex() const noexcept { return index_; }

    private:
        template <bool>
        friend class Iter;
        friend class SlotTable;
        Iter(Slots* slots, std::size_t index, Place<Slot> place) : slots_(slots), index_(index), place_(place) {}
        // At a used slot whose block end is not known.
        struct AtCell {};
        Iter(Slots* slots, Slot* cell, AtCell) : slots_(slots), index_(cell->index), place_{cell, cell + 1} {}

        void Step() {
            ++index_;
            if (++place_.at == place_.blockEnd && index_ < slots_->size()) place_ = slots_->PlaceOf(index_);
        }
        // Moves past free slots.
        void Settle() {
            const std::size_t count = slots_->size();
            while (index_ < count && !place_.at->item.has_value()) Step();
        }

        Slots* slots_ = nullptr;
        std::size_t index_ = 0;
        Place<Slot> place_;
    };

    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    SlotTable() = default;
    // Copies the entries in enumeration order into slots 0, 1, ... (no free slots).
    SlotTable(const SlotTable& other) : hash_(other.hash_), equal_(other.equal_) {
        Reserve(other.count_);
        for (auto entry = other.begin(); entry != other.end(); ++entry) {
            InsertAbsent(entry.place_.at->hash, [&]() -> const Item& { return *entry; });
        }
    }
    // Takes the entries of `other`, which is left empty.
    SlotTable(SlotTable&& other) noexcept
        : slots_(std::move(other.slots_)),
          buckets_(std::exchange(other.buckets_, {})),
          freeList_(std::exchange(other.freeList_, nullptr)),
          count_(std::exchange(other.count_, 0)),
          hash_(std::move(other.hash_)),
          equal_(std::move(other.equal_)) {}
    SlotTable& operator=(const SlotTable& other) {
        if (this != &other) {
            SlotTable copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    SlotTable& operator=(SlotTable&& other) noexcept {
        if (this != &other) {
            slots_ = std::move(other.slots_);
            buckets_ = std::exchange(other.buckets_, {});
            freeList_ = std::exchange(other.freeList_, nullptr);
            count_ = std::exchange(other.count_, 0);
            hash_ = std::move(other.hash_);
            equal_ = std::move(other.equal_);
        }
        return *this;
    }

    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }

    iterator begin() noexcept { return iterator(&slots_, 0); }
    iterator end() noexcept { return iterator(&slots_, slots_.size(), Place<Cell>{}); }
    const_iterator begin() const noexcept { return const_iterator(&slots_, 0); }
    const_iterator end() const noexcept { return const_iterator(&slots_, slots_.size(), Place<const Cell>{}); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    template <class Q>
    iterator find(const Q& key) {
        return Find(key, hash_(key));
    }
    template <class Q>
    const_iterator find(const Q& key) const {
        return const_cast<SlotTable*>(this)->Find(key, hash_(key));
    }
    template <class Q>
    bool contains(const Q& key) const {
        return find(key) != end();
    }
    // 1 when the key is present, else 0.
    template <class Q>
    std::size_t count(const Q& key) const {
        return contains(key) ? 1 : 0;
    }

    // Removes the entry of the key; 1 when it was present, else 0. Its slot becomes the first to
    // be reused.
    template <class Q>
    std::size_t erase(const Q& key) {
        const std::size_t hash = hash_(key);
        if (buckets_.empty()) return 0;
        for (Cell** link = &buckets_[BucketOf(hash)]; *link != nullptr; link = &(*link)->next) {
            Cell& cell = **link;
            if ((kScalarKey || cell.hash == hash) && equal_(KeyOf()(*cell.item), key)) {
                *link = cell.next;
                cell.item.reset();
                cell.next = freeList_;
                freeList_ = &cell;
                --count_;
                return 1;
            }
        }
        return 0;
    }
    // Removes the entry at `position`; returns the iterator to the entry after it.
    iterator erase(const_iterator position) {
        iterator next(&slots_, position.index_ + 1);
        const Key key = KeyOf()(*position);
        erase(key);
        return next;
    }
    // Frees every slot; the next insertion takes slot 0.
    void clear() noexcept {
        slots_.clear();
        buckets_.clear();
        freeList_ = nullptr;
        count_ = 0;
    }

    // Prepares room for `capacity` entries without changing the order.
    void reserve(std::size_t capacity) { Reserve(capacity); }

    // The same entries, whatever their order (as std::unordered_map compares).
    friend bool operator==(const SlotTable& a, const SlotTable& b) {
        if (a.size() != b.size()) return false;
        for (const Item& item : a) {
            const auto found = b.find(KeyOf()(item));
            if (found == b.end() || !(*found == item)) return false;
        }
        return true;
    }

protected:
    // Inserts `make()`, whose key (of hash `hash`) is known to be absent; returns its position.
    template <class Make>
    iterator InsertAbsent(std::size_t hash, Make&& make) {
        Reserve(count_ + 1);
        const bool reuse = freeList_ != nullptr;
        Cell& cell = reuse ? *freeList_ : slots_.Grow();
        try {
            cell.item.emplace(std::forward<Make>(make)());
        } catch (...) {
            // A failed construction leaves the slots as they were, so the order stays the same.
            if (!reuse) slots_.Shrink();
            throw;
        }
        if (reuse) freeList_ = cell.next;
        cell.hash = hash;
        Cell*& head = buckets_[BucketOf(hash)];
        cell.next = head;
        head = &cell;
        ++count_;
        return iterator(&slots_, &cell, typename iterator::AtCell{});
    }
    // The entry of the key (of hash `hash`), or end().
    template <class Q>
    iterator Find(const Q& key, std::size_t hash) {
        if (buckets_.empty()) return end();
        for (Cell* cell = buckets_[BucketOf(hash)]; cell != nullptr; cell = cell->next) {
            if ((kScalarKey || cell->hash == hash) && equal_(KeyOf()(*cell->item), key)) return iterator(&slots_, cell, typename iterator::AtCell{});
        }
        return end();
    }
    const Hash& HashFunction() const { return hash_; }

private:
    // The bucket count is always a power of two, so the bucket is the hash's low bits.
    std::size_t BucketOf(std::size_t hash) const noexcept { return hash & (buckets_.size() - 1); }

    void Reserve(std::size_t capacity) {
        if (capacity <= buckets_.size()) return;
        if (capacity > static_cast<std::size_t>(INT32_MAX)) throw std::length_error("SlotTable: too many entries");
        std::size_t buckets = buckets_.empty() ? 8 : buckets_.size();
        while (buckets < capacity) buckets *= 2;
        buckets_.assign(buckets, nullptr);
        for (auto entry = begin(); entry != end(); ++entry) {
            Cell& cell = *entry.place_.at;
            Cell*& head = buckets_[cell.hash & (buckets - 1)];
            cell.next = head;
            head = &cell;
        }
    }

    Storage slots_;
    std::vector<Cell*> buckets_;
    // The most recently freed slot that is still free, or null.
    Cell* freeList_ = nullptr;
    std::size_t count_ = 0;
    [[no_unique_address]] Hash hash_{};
    [[no_unique_address]] Equal equal_{};
};

template <class K, class V>
struct PairKey {
    const K& operator()(const std::pair<const K, V>& item) const noexcept { return item.first; }
};

template <class K>
struct SelfKey {
    const K& operator()(const K& item) const noexcept { return item; }
};

}  // namespace detail

// A hash map enumerating in slot order (see above). Entries are std::pair<const K, V>; the
// interface follows std::unordered_map where the two agree. Keys are compared with Equal and
// hashed with Hash, both of which may take other key forms (a text for a std::string key).
template <class K, class V, class Hash = SlotHash<K>, class Equal = std::equal_to<>>
class SlotMap : public detail::SlotTable<K, std::pair<const K, V>, detail::PairKey<K, V>, Hash, Equal> {
    using Base = detail::SlotTable<K, std::pair<const K, V>, detail::PairKey<K, V>, Hash, Equal>;

public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using typename Base::const_iterator;
    using typename Base::iterator;

    SlotMap() = default;
    SlotMap(std::initializer_list<value_type> entries) {
        for (const value_type& entry : entries) insert_or_assign(entry.first, entry.second);
    }

    // The value of the key, inserted value-initialised when absent.
    template <class Q>
    V& operator[](Q&& key) {
        return try_emplace(std::forward<Q>(key)).first->second;
    }
    // The value of the key; throws std::out_of_range when absent.
    template <class Q>
    V& at(const Q& key) {
        auto found = this->find(key);
        if (found == this->end()) throw std::out_of_range("SlotMap::at: key not present");
        return found->second;
    }
    template <class Q>
    const V& at(const Q& key) const {
        auto found = this->find(key);
        if (found == this->end()) throw std::out_of_range("SlotMap::at: key not present");
        return found->second;
    }
    // Inserts V(args...) under the key when absent; the existing entry is left alone otherwise.
    template <class Q, class... Args>
    std::pair<iterator, bool> try_emplace(Q&& key, Args&&... args) {
        const std::size_t hash = this->HashFunction()(key);
        if (auto found = this->Find(key, hash); found != this->end()) return {found, false};
        return {this->InsertAbsent(hash, [&] {
                    return value_type(std::piecewise_construct, std::forward_as_tuple(K(std::forward<Q>(key))),
                                      std::forward_as_tuple(std::forward<Args>(args)...));
                }),
                true};
    }
    // Stores the value under the key: a present key keeps its slot.
    template <class Q, class M>
    std::pair<iterator, bool> insert_or_assign(Q&& key, M&& value) {
        auto [position, inserted] = try_emplace(std::forward<Q>(key), std::forward<M>(value));
        if (!inserted) position->second = std::forward<M>(value);
        return {position, inserted};
    }
    // Inserts the entry when its key is absent.
    std::pair<iterator, bool> insert(const value_type& entry) { return try_emplace(entry.first, entry.second); }
};

// A hash set enumerating in slot order (see above).
template <class K, class Hash = SlotHash<K>, class Equal = std::equal_to<>>
class SlotSet : public detail::SlotTable<K, K, detail::SelfKey<K>, Hash, Equal> {
    using Base = detail::SlotTable<K, K, detail::SelfKey<K>, Hash, Equal>;

public:
    using key_type = K;
    using value_type = K;
    using typename Base::const_iterator;
    using typename Base::iterator;

    SlotSet() = default;
    SlotSet(std::initializer_list<K> keys) {
        for (const K& key : keys) insert(key);
    }

    // Adds the key when absent; answers whether it was added.
    template <class Q>
    std::pair<iterator, bool> insert(Q&& key) {
        const std::size_t hash = this->HashFunction()(key);
        if (auto found = this->Find(key, hash); found != this->end()) return {found, false};
        return {this->InsertAbsent(hash, [&] { return K(std::forward<Q>(key)); }), true};
    }
};

}  // namespace korv
