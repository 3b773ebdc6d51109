/*
 * Checks the exact numbers of PseudoRandom: what Next answers from a known state, and how Mix
 * folds values into the state. Mixing an item or a component is compared with mixing its ids one
 * at a time, by return value or by the state left behind.
 */
#include "client/visuals/math/pseudo_random.h"

#include <gtest/gtest.h>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/game_item_component.h"

namespace tamrows::client {
namespace {

TEST(PseudoRandom, NextFromZeroStepsOnceAndDropsTheLowByte) {
    struct Case {
        std::int32_t n;
        std::int32_t expected;
    };
    // 1013904223 >> 8 = 3960563.
    const Case cases[] = {{0, 3960563}, {1, 0}, {10, 3}, {1000, 563}, {-1000, 563}, {7, 3960563 % 7}};
    // Each expected value is 3960563 reduced by n: 3 for 10, 563 for 1000. An n of 0 expects it
    // unreduced, and −1000 gives the same as 1000.
    for (const Case& c : cases) {
        PseudoRandom random(0);
        EXPECT_EQ(random.Next(c.n), c.expected) << c.n;
        EXPECT_EQ(random.state, 1013904223u);
    }
    // The state wraps modulo 2^32.
    PseudoRandom random(0xFFFFFFFFu);
    // 0xFFFFFFFF acts as −1, so the state becomes 1013904223 − 1664525 = 1012239698, and the
    // answer is 3954061.
    EXPECT_EQ(random.Next(0), static_cast<std::int32_t>((0xFFFFFFFFu * 1664525u + 1013904223u) >> 8));
}

TEST(PseudoRandom, MixOfAComponentIsTheOwnerThenTheFile) {
    configs::GameItem owner;
    owner.itemId = static_cast<korv::ItemId>(-123456789);
    configs::GameItemComponent component;
    component.owner = &owner;
    component.fileId = static_cast<korv::FileId>(77);
    for (const std::uint32_t start : {0u, 1u, 0xDEADBEEFu}) {
        PseudoRandom oneStep(start), twoSteps(start), byItem(start);
        const std::int32_t mixed = oneStep.Mix(component);
        twoSteps.Mix(-123456789);
        EXPECT_EQ(twoSteps.Mix(77), mixed);
        EXPECT_EQ(oneStep.state, twoSteps.state);
        byItem.Mix(owner);
        byItem.Mix(77);
        EXPECT_EQ(byItem.state, oneStep.state);
    }
    PseudoRandom random(5);
    // The mixed value is added to the state before the step: 5 + 3 = 8.
    EXPECT_EQ(random.Mix(3), static_cast<std::int32_t>(8u * 1664525u + 1013904223u));
    // An orphan mixes owner id 0.
    configs::GameItemComponent orphan;
    orphan.fileId = static_cast<korv::FileId>(9);
    PseudoRandom a(11), b(11);
    a.Mix(orphan);
    b.Mix(0);
    b.Mix(9);
    EXPECT_EQ(a.state, b.state);
}

}  // namespace
}  // namespace tamrows::client
