#include <gtest/gtest.h>

#include <memory>

#include "shared/configs/live/offers/popup_noise.h"
#include "shared/configs/live/offers/tests/support/obstacle_discount_double.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"

namespace tamrows::configs::testing {
namespace {

// Entries keyed 0 (value 4) and 3 (value 2): groups 0 to 2 get 4, 3 and above 2; a value of 0, a
// group below every key and an empty table fall back to oneEnergyBonusPer.
TEST(ObstacleDiscountOfferTest, TheBonusFollowsThePaymentGroup) {
    OfferWorld world;
    ObstacleDiscountOffer offer;
    offer.oneEnergyBonusPer = 6;
    EXPECT_EQ(offer.GetEnergyBonus(), 6);
    offer.energyBonus = {{0, 4}, {3, 2}, {5, 0}};
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 4}, {2, 4}, {3, 2}, {4, 2}, {5, 6}, {9, 6}};
    for (const auto& [group, bonus] : cases) {
        world.payments().cached = group;
        EXPECT_EQ(offer.GetEnergyBonus(), bonus) << group;
    }
    offer.energyBonus = {{2, 3}};
    world.payments().cached = 1;
    EXPECT_EQ(offer.GetEnergyBonus(), 6);
}

// A second discount offer replaces the first one's discount; the first one's time-out then leaves
// it in place, and the second's clears it.
TEST(ObstacleDiscountOfferTest, TheLastActivatedOfferOwnsTheDiscount) {
    OfferWorld world;
    auto first = MakeItem<ObstacleDiscountOffer>(0x700, "first");
    auto second = MakeItem<ObstacleDiscountOffer>(0x701, "second");
    second->oneEnergyBonusPer = 3;
    world.Load({first, second});
    DiscountProfile profile(*world.profile);
    OfferInfo& firstRecord = world.Start(*first);
    ASSERT_TRUE(profile.scenes.discount);
    EXPECT_EQ(profile.scenes.discount->owner, first);
    EXPECT_EQ(profile.scenes.discount->energyBonus, 4);
    EXPECT_EQ(firstRecord.state, OfferState::Active);
    OfferInfo& secondRecord = world.Start(*second);
    first->OnTimeout(firstRecord);
    ASSERT_TRUE(profile.scenes.discount);
    EXPECT_EQ(profile.scenes.discount->owner, second);
    EXPECT_EQ(profile.scenes.discount->energyBonus, 3);
    second->OnTimeout(secondRecord);
    EXPECT_FALSE(profile.scenes.discount);
    EXPECT_FALSE(first->HasLastChance(firstRecord));
    EXPECT_FALSE(first->showIconBackground());
    EXPECT_TRUE(first->isNonMonetizationOffer());
}

}  // namespace
}  // namespace tamrows::configs::testing
