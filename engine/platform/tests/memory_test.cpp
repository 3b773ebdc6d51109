/*
 * Checks that Memory::AllocatedBytes follows a malloc of 16 MiB and its free.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/platform/memory.h"

namespace engine::platform {
namespace {

TEST(MemoryTest, ABigAllocationRaisesTheCountAndFreeingItLowersIt) {
    constexpr std::uint64_t kSize = 16u << 20;
    const std::uint64_t before = Memory::AllocatedBytes();
    EXPECT_GT(before, 0u);
    auto* block = static_cast<volatile char*>(std::malloc(kSize));
    ASSERT_NE(block, nullptr);
    block[0] = 1;
    // Volatile writes at both ends keep the compiler from dropping the allocation.
    block[kSize - 1] = 1;
    const std::uint64_t during = Memory::AllocatedBytes();
    EXPECT_GE(during, before + kSize);
    std::free(const_cast<char*>(block));
    // Half the block is left as slack for other allocations made meanwhile.
    EXPECT_LT(Memory::AllocatedBytes(), during - kSize / 2);
}

}  // namespace
}  // namespace engine::platform
