/*
 * Checks charge timers of decor, map objects that can be awarded but not spent, shop placement and
 * the fox's current state. Charge tests build a record whose timer started some time ago, collect
 * from it and compare what remains with world.now(). Those comparisons are exact, so they depend
 * on the world's clock standing still during a test. Shop and upgrade tests instead change the
 * player map or the active new-player experience between calls.
 */
#include <gtest/gtest.h>

#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/tests/support/world_rules.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::configs::testing {
namespace {

using korv::Duration;

class PlayerEntitiesTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, in the order of their declaration,
    // so the world and the items already exist here.
    PlayerEntitiesTest() {
        decor->chargeQueue = 3;
        decor->chargeCooldown = Duration::Hours(1);
        decor->chargeRewards = {ItemStack::Item(wood.get(), 2)};
        world.Load({wood, stone, decor});
    }

    // A charge record whose timer started `ago` before now.
    std::shared_ptr<PlayerMapObjectExtra> Record(std::int32_t charges, Duration ago) {
        return std::make_shared<PlayerMapObjectExtra>(PlayerMapObjectExtra{charges, world.now() - ago});
    }
    // Returns the message of a thrown std::exception, or an empty string when the body finishes.
    // Comparing the result with an expected message therefore also fails if nothing was thrown.
    static std::string FailureOf(const std::function<void()>& body) {
        try {
            body();
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    }

    WorldRules world;
    std::shared_ptr<ItemData> wood = MakeItem<ItemData>(1, "wood");
    std::shared_ptr<ItemData> stone = MakeItem<ItemData>(2, "stone");
    std::shared_ptr<PlayerDecorData> decor = MakeItem<PlayerDecorData>(10, "fountain");
};

TEST_F(PlayerEntitiesTest, ChargedDecorGivesTheRewardsOfWholeCooldowns) {
    struct Case {
        Duration ago;
        std::int32_t rewards, chargesLeft;
        // The timer afterwards, relative to now.
        Duration timerAgo;
    };
    // With a one-hour cooldown, 150 minutes hold 2 whole cooldowns; 5 charges drop to 3 and the
    // spare 30 minutes stay on the timer. Four hours would make 4, but chargeQueue caps them at 3,
    // and the timer then restarts at now instead of keeping the surplus hour.
    const Case cases[] = {
        {Duration::Minutes(150), 2, 3, Duration::Minutes(30)},
        {Duration::Hours(4), 3, 2, Duration::Zero},
    };
    for (const Case& c : cases) {
        // The inventory carries over from row to row, so only the gain is compared.
        const std::int32_t before = world.inventory().ItemCount(wood->itemId);
        auto record = Record(5, c.ago);
        decor->CollectAward(record, 3);
        ASSERT_TRUE(record);
        EXPECT_EQ(world.inventory().ItemCount(wood->itemId) - before, 2 * c.rewards);
        EXPECT_EQ(record->charges, c.chargesLeft);
        EXPECT_EQ(record->time, world.now() - c.timerAgo);
    }
    // Half a cooldown contains no whole one: the call throws and must leave the charges untouched.
    auto early = Record(5, Duration::Minutes(30));
    EXPECT_EQ(FailureOf([&] { decor->CollectAward(early, 3); }), "Not ready");
    EXPECT_EQ(early->charges, 5);

    // The last charge removes the record; a decor with a price may then be recharged.
    auto last = Record(1, Duration::Hours(2));
    // CollectAward takes the pointer by reference and clears it once no charge is left. The null
    // passed to CanRecharge below stands for that state, and an empty rechargePrice still forbids
    // recharging.
    decor->CollectAward(last, 3);
    EXPECT_FALSE(last);
    EXPECT_FALSE(decor->CanRecharge(nullptr));
    decor->rechargePrice = {ItemStack::Money(10)};
    EXPECT_TRUE(decor->CanRecharge(nullptr));
    PlayerMapObjectExtra recharged;
    decor->charges = 4;
    // Recharge copies the decor's configured charges into the record and starts the timer at now,
    // so the first reward needs a full cooldown.
    decor->Recharge(recharged);
    EXPECT_EQ(recharged.charges, 4);
    EXPECT_EQ(recharged.time, world.now());
}

TEST_F(PlayerEntitiesTest, BoostedDecorKeepsGivingWhileUncharged) {
    auto boosted = MakeItem<BoostedDecorData>(11, "statue");
    boosted->chargeQueue = 3;
    boosted->chargeCooldown = Duration::Hours(1);
    boosted->unchargedCooldown = Duration::Minutes(10);
    boosted->unchargedRewards = {ItemStack::Item(stone.get(), 1)};
    boosted->rechargePrice = {ItemStack::Money(1)};
    world.Load({wood, stone, boosted});
    // One hour at the uncharged cooldown of 10 minutes makes 6 whole cooldowns, which chargeQueue
    // cuts to 3 rewards of one stone. The charges stay at 0 rather than going negative.
    auto record = Record(0, Duration::Hours(1));
    boosted->CollectAward(record, 4);
    ASSERT_TRUE(record) << "the record stays";
    EXPECT_EQ(world.inventory().ItemCount(stone->itemId), 3);
    EXPECT_EQ(record->charges, 0);
    EXPECT_TRUE(boosted->CanRecharge(record.get()));
    boosted->charges = 2;
    // Unlike the plain decor, this one sets its timer back by one chargeCooldown. Once the record
    // holds charges again, a further recharge is refused.
    boosted->Recharge(*record);
    EXPECT_FALSE(boosted->CanRecharge(record.get()));
    EXPECT_EQ(record->time, world.now() - Duration::Hours(1)) << "the first charged reward is ready at once";
}

TEST_F(PlayerEntitiesTest, MapObjectsAreAwardedNotSpent) {
    auto upgrade = MakeItem<UpgradeDecorData>(12, "tower");
    upgrade->states.resize(2);
    world.Load({wood, stone, decor, upgrade});
    int after = -1;
    // The two awarded objects wait in pending, while the one placed next goes straight onto the
    // map. resourceCount adds both: 2 + 1 = 3.
    EXPECT_TRUE(decor->Award(2, TransactionInfo(), after));
    world.playerMap().Place(-1, decor->itemId);
    ASSERT_EQ(world.playerMap().pending.size(), 2u);
    EXPECT_EQ(world.playerMap().pending[0].obj, decor);
    EXPECT_EQ(world.playerMap().pending[0].charges, -1) << "default charges";
    EXPECT_EQ(decor->resourceCount(), 3);
    EXPECT_EQ(FailureOf([&] { decor->Spend(1, TransactionInfo(), after); }), "Cannot spend NonPersistentEntity: fountain");
    EXPECT_EQ(FailureOf([&] {
                  std::shared_ptr<PlayerMapObjectExtra> none;
                  upgrade->CollectAward(none, 1);
              }),
              "Rewards can only be collected in event");

    // Spawning stores state 0 once; the last state cannot be upgraded.
    upgrade->OnSpawn(5);
    EXPECT_EQ(world.playerMap().upgradeStates.at(upgrade.get()), 0);
    EXPECT_TRUE(upgrade->CanUpgrade());
    world.playerMap().upgradeStates[upgrade.get()] = 1;
    // The second spawn finds a stored state of 1 and must keep it; writing 0 again would lose the
    // upgrade. With two states, index 1 is the last.
    upgrade->OnSpawn(6);
    EXPECT_EQ(upgrade->CurrentState(), 1);
    EXPECT_FALSE(upgrade->CanUpgrade());
}

TEST_F(PlayerEntitiesTest, ShopPlacementFollowsThePlacedObjects) {
    auto shop = std::make_shared<PlayerEntityShopConfig>();
    shop->objects = {SceneIdRef(nullptr, 4), SceneIdRef(nullptr, 7)};
    shop->instances = {{2, {}}, {5, {}}};
    struct Case {
        std::vector<std::int32_t> placed;
        std::int32_t count, nextId;
        // -1: no further instance.
        std::int32_t instanceLevel;
    };
    // The next id is the first listed object not yet placed, so with only 7 placed it is 4. The
    // instance goes by how many are placed, not which: one placed object gives the second
    // instance, level 5, in either case. With both placed, the id is 0 and the instance null.
    const Case cases[] = {{{}, 0, 4, 2}, {{4}, 1, 7, 5}, {{7}, 1, 4, 5}, {{4, 7}, 2, 0, -1}};
    for (const Case& c : cases) {
        world.playerMap().objects.clear();
        for (std::int32_t id : c.placed) world.playerMap().Place(id, decor->itemId);
        EXPECT_EQ(shop->count(), c.count);
        EXPECT_EQ(shop->GetNextId(), c.nextId);
        const PlayerEntityShopInstanceData* instance = shop->GetInstanceData();
        EXPECT_EQ(instance ? instance->level : -1, c.instanceLevel);
    }
    // Both objects are still placed from the last row, yet the minimum level remains that of the
    // first instance.
    EXPECT_EQ(shop->GetMinLevel(), 2);

    // A new-player experience's override replaces the loaded placement while it is active.
    auto loaded = std::make_shared<PlayerEntityShopConfig>();
    SetLoadedField<PlayerEntityData>(*decor, "shopConfig", loaded);
    auto npe = MakeItem<NewPlayerExperienceConfig>(20, "npe");
    npe->shopOverrides = {{decor, shop}};
    world.Load({wood, stone, decor, npe});
    // Loading the experience is not enough: the override takes effect only once the scenes point
    // to it.
    EXPECT_EQ(decor->GetShopConfig(), loaded);
    world.scenes().npe = npe;
    EXPECT_EQ(decor->GetShopConfig(), shop);
}

TEST_F(PlayerEntitiesTest, FoxInfoFollowsItsBonusCharges) {
    PlayerMapFoxData fox;
    fox.charges = 2;
    fox.defaultRewards = ItemStack::Money(5);
    fox.chargedRewards = ItemStack::Money(50);
    struct Case {
        std::int32_t bonus, charges;
        Duration cooldown;
        std::int32_t amount;
    };
    // Without a bonus the fox shows its full 2 charges, the long cooldown and the default reward.
    // With one it shows the bonus capped at 2, so 1 gives 1 and 5 gives 2, along with the short
    // cooldown and the charged reward. The test sets neither cooldown; both come from
    // PlayerMapFoxData.
    for (const Case& c : {Case{0, 2, Duration::Hours(8), 5}, Case{1, 1, Duration::Minutes(8), 50}, Case{5, 2, Duration::Minutes(8), 50}}) {
        std::int32_t charges = 0;
        Duration cooldown;
        ItemStack rewards;
        fox.GetCurrentInfo(PlayerMapFox{korv::Timestamp::Null, c.bonus}, charges, cooldown, rewards);
        EXPECT_EQ(charges, c.charges) << c.bonus;
        EXPECT_EQ(cooldown, c.cooldown) << c.bonus;
        EXPECT_EQ(rewards.amount, c.amount) << c.bonus;
    }
}

}  // namespace
}  // namespace tamrows::configs::testing
