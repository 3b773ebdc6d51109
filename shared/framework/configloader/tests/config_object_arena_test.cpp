#include "shared/framework/configloader/config_object_arena.h"

#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace korv {
namespace {

// Counts its live instances and holds a payload that shows whether its memory was reused.
template <std::size_t N>
struct Counted {
    static inline int live = 0;
    std::array<std::uint8_t, N> payload{};
    explicit Counted(std::uint8_t value) {
        payload.fill(value);
        ++live;
    }
    ~Counted() { --live; }
    bool Holds(std::uint8_t value) const {
        for (const std::uint8_t byte : payload) {
            if (byte != value) return false;
        }
        return true;
    }
};

// Objects carved over several blocks (and one too large for a block) are each destroyed when their
// own last owner lets go, before or after the arena is gone, and keep their contents until then.
TEST(ConfigObjectArenaTest, ObjectsLiveByTheirOwnOwnersAcrossBlocks) {
    using Small = Counted<200>;
    using Large = Counted<ConfigObjectArena::kLargest + 1>;
    std::vector<std::shared_ptr<Small>> small;
    std::shared_ptr<Large> large;
    {
        ConfigObjectArena arena;
        for (int i = 0; i < 1000; ++i) {
            small.push_back(std::allocate_shared<Small>(ConfigArenaAllocator<Small>(arena), static_cast<std::uint8_t>(i)));
        }
        large = std::allocate_shared<Large>(ConfigArenaAllocator<Large>(arena), std::uint8_t{7});
        EXPECT_EQ(Small::live, 1000);
        // Every other object goes while the arena still carves.
        for (std::size_t i = 0; i < small.size(); i += 2) small[i].reset();
        EXPECT_EQ(Small::live, 500);
        small.push_back(std::allocate_shared<Small>(ConfigArenaAllocator<Small>(arena), std::uint8_t{99}));
    }
    EXPECT_EQ(Small::live, 501);
    for (std::size_t i = 1; i < 1000; i += 2) {
        ASSERT_TRUE(small[i]->Holds(static_cast<std::uint8_t>(i))) << "object " << i;
    }
    EXPECT_TRUE(small.back()->Holds(99));
    EXPECT_TRUE(large->Holds(7));
    small.clear();
    large.reset();
    EXPECT_EQ(Small::live, 0);
    EXPECT_EQ(Large::live, 0);
}

}  // namespace
}  // namespace korv
