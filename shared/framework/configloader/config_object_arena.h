#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace korv {

namespace detail {

// The head of one block the arena carves objects from. The block is freed when every object
// carved from it has been given back and the arena has moved on.
struct ConfigArenaBlock {
    // kBlockHold while the arena still carves from the block, minus one per object given back;
    // when the arena moves on it takes away kBlockHold less the objects it carved.
    std::atomic<std::size_t> hold;
};

}  // namespace detail

// The storage the loader makes its objects in: blocks of kBlockSize bytes that many objects (with
// their shared-pointer control blocks) are carved from one after another, instead of one heap
// allocation each. Each object still has its own owners and is destroyed when the last lets go;
// its block's memory goes back when the last object carved from it is gone, so the objects keep
// working after the arena and the loader that filled it. Allocating: one thread (the loader's);
// giving back: any thread.
class ConfigObjectArena {
public:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    // Larger allocations get heap memory of their own.
    static constexpr std::size_t kLargest = kBlockSize / 4;

    ConfigObjectArena() = default;
    ConfigObjectArena(const ConfigObjectArena&) = delete;
    ConfigObjectArena& operator=(const ConfigObjectArena&) = delete;
    ~ConfigObjectArena();

    // Memory for `size` bytes aligned to `align` (at most alignof(std::max_align_t)), from the
    // current block or a new one; size must be at most kLargest.
    void* Carve(std::size_t size, std::size_t align);
    // Gives back memory Carve returned (any thread, once).
    static void GiveBack(void* memory) noexcept;

private:
    void Retire() noexcept;

    detail::ConfigArenaBlock* block_ = nullptr;
    std::size_t used_ = 0;
    std::size_t carved_ = 0;
};

// The allocator that puts objects made with std::allocate_shared, with their control blocks, in a
// ConfigObjectArena; what does not fit a block goes to the heap.
template <class T>
class ConfigArenaAllocator {
public:
    using value_type = T;

    explicit ConfigArenaAllocator(ConfigObjectArena& arena) noexcept : arena_(&arena) {}
    template <class U>
    ConfigArenaAllocator(const ConfigArenaAllocator<U>& other) noexcept : arena_(other.arena_) {}

    T* allocate(std::size_t n) {
        if (!Carved(n)) {
            return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{alignof(T)}));
        }
        return static_cast<T*>(arena_->Carve(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* memory, std::size_t n) noexcept {
        // Only the arena's own allocations are given back to it; the arena itself may be gone.
        if (!Carved(n)) {
            ::operator delete(memory, std::align_val_t{alignof(T)});
        } else {
            ConfigObjectArena::GiveBack(memory);
        }
    }

    template <class U>
    friend bool operator==(const ConfigArenaAllocator& a, const ConfigArenaAllocator<U>& b) noexcept {
        return a.arena_ == b.arena_;
    }

private:
    template <class U>
    friend class ConfigArenaAllocator;

    static bool Carved(std::size_t n) noexcept {
        return alignof(T) <= alignof(std::max_align_t) && n <= ConfigObjectArena::kLargest / sizeof(T);
    }

    ConfigObjectArena* arena_;
};

}  // namespace korv
