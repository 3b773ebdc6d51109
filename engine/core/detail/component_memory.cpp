#include "engine/core/detail/component_memory.h"

#include <array>
#include <mutex>
#include <new>

namespace engine::core::detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kRunBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// One size class: freed blocks first (last freed first), then the rest of the current run.
struct SizeClass {
    FreeBlock* freed = nullptr;
    char* next = nullptr;
    char* end = nullptr;
};

struct Pools {
    std::mutex lock;
    std::array<SizeClass, kLargestPooled / kGrain> classes;
};

// Never destroyed: components of tables that outlive the statics still free their memory here.
Pools& Shared() {
    static Pools* pools = new Pools();
    return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* AllocateComponent(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargestPooled) return ::operator new(size);
    const std::size_t blockSize = (ClassOf(size) + 1) * kGrain;
    Pools& pools = Shared();
    const std::lock_guard hold(pools.lock);
    SizeClass& sizeClass = pools.classes[ClassOf(size)];
    if (FreeBlock* block = sizeClass.freed) {
        sizeClass.freed = block->next;
        return block;
    }
    if (sizeClass.next == nullptr || static_cast<std::size_t>(sizeClass.end - sizeClass.next) < blockSize) {
        // A run is cut into blocks of its class alone; it stays for the life of the process.
        sizeClass.next = static_cast<char*>(::operator new(kRunBytes));
        sizeClass.end = sizeClass.next + kRunBytes;
    }
    void* block = sizeClass.next;
    sizeClass.next += blockSize;
    return block;
}

void FreeComponent(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (!kPooled || size == 0 || size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    Pools& pools = Shared();
    const std::lock_guard hold(pools.lock);
    SizeClass& sizeClass = pools.classes[ClassOf(size)];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = sizeClass.freed;
    sizeClass.freed = freed;
}

}  // namespace engine::core::detail
