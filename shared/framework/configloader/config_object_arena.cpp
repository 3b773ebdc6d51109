#include "shared/framework/configloader/config_object_arena.h"

namespace korv {
namespace {

// The hold a block starts with: more than any block can carve, so giving objects back never
// frees a block the arena still carves from.
constexpr std::size_t kBlockHold = std::size_t{1} << (sizeof(std::size_t) * 8 - 2);
// Where the first object of a block may start.
constexpr std::size_t kFirstOffset =
    (sizeof(detail::ConfigArenaBlock) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);

void FreeBlock(detail::ConfigArenaBlock* block) noexcept {
    block->~ConfigArenaBlock();
    ::operator delete(static_cast<void*>(block), std::align_val_t{ConfigObjectArena::kBlockSize});
}

}  // namespace

ConfigObjectArena::~ConfigObjectArena() {
    Retire();
}

void* ConfigObjectArena::Carve(std::size_t size, std::size_t align) {
    std::size_t offset = (used_ + align - 1) & ~(align - 1);
    if (block_ == nullptr || offset + size > kBlockSize) {
        Retire();
        // Blocks are aligned to their size, so an object's block is found from its address.
        void* memory = ::operator new(kBlockSize, std::align_val_t{kBlockSize});
        block_ = new (memory) detail::ConfigArenaBlock{kBlockHold};
        offset = (kFirstOffset + align - 1) & ~(align - 1);
    }
    used_ = offset + size;
    ++carved_;
    return reinterpret_cast<std::uint8_t*>(block_) + offset;
}

void ConfigObjectArena::GiveBack(void* memory) noexcept {
    auto* block = reinterpret_cast<detail::ConfigArenaBlock*>(reinterpret_cast<std::uintptr_t>(memory) & ~(kBlockSize - 1));
    if (block->hold.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        FreeBlock(block);
    }
}

void ConfigObjectArena::Retire() noexcept {
    if (block_ == nullptr) {
        return;
    }
    const std::size_t release = kBlockHold - carved_;
    if (block_->hold.fetch_sub(release, std::memory_order_acq_rel) == release) {
        FreeBlock(block_);
    }
    block_ = nullptr;
    used_ = 0;
    carved_ = 0;
}

}  // namespace korv
