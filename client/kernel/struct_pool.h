#pragma once

#include <cstdint>
#include <vector>

namespace tamrows::client {

// A pool of value records addressed by index, with a free list: Add gives the first free entry's
// index, Remove puts an entry back at the head of the chain. Indexes stay valid when the pool
// grows. Main thread only.
template <class T>
class StructPool {
public:
    struct Entry {
        T data{};
        // The following free entry while this one is free.
        std::int32_t next = 0;
    };

    // Stores the value and gives its index; grows to 8 entries first, then doubles.
    std::int32_t Add(T value) {
        if (free == static_cast<std::int32_t>(pool.size())) {
            const std::size_t old = pool.size();
            pool.resize(old == 0 ? 8 : old * 2);
            for (std::size_t i = old; i < pool.size(); ++i) pool[i].next = static_cast<std::int32_t>(i + 1);
        }
        const std::int32_t index = free;
        pool[index].data = std::move(value);
        free = pool[index].next;
        return index;
    }

    // The stored value at an index the caller holds, for reading or changing in place.
    T& operator[](std::int32_t index) { return pool.at(static_cast<std::size_t>(index)).data; }
    const T& operator[](std::int32_t index) const { return pool.at(static_cast<std::size_t>(index)).data; }

    // Frees the entry and gives its value, kept until the entry is reused. Remove only indexes
    // held: removing one twice breaks the free chain.
    T& Remove(std::int32_t index) {
        Entry& entry = pool.at(static_cast<std::size_t>(index));
        entry.next = free;
        free = index;
        return entry.data;
    }

    // Frees every entry; stored values stay until reused.
    void Clear() {
        for (std::size_t i = 0; i < pool.size(); ++i) pool[i].next = static_cast<std::int32_t>(i + 1);
        free = 0;
    }

    // Number of entries the pool holds (used and free).
    std::size_t capacity() const { return pool.size(); }

    std::vector<Entry> pool;
    // Index of the first free entry; equal to the pool's size when none is free.
    std::int32_t free = 0;
};

}  // namespace tamrows::client
