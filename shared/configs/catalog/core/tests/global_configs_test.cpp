/*
 * Prices the early finish of a timer in cash or items, takes the payment, and serves levels,
 * awards, the mansion, the subscription gate and stack icons from one configuration. The main
 * fixture fills that configuration, loads it with its speed-up item and keeps a profile starting
 * at kStart, so a remaining time is written as kStart plus a duration. Loading also installs
 * objects that static accessors such as IEconomyBalance::Current and ItemsMap::MaxLevel read, and
 * the tests check both ways in. The new-player cases use a second fixture that holds no profile,
 * with configurations made on the stack.
 */
#include "shared/configs/catalog/core/global_configs.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/configs/catalog/core/energy_stacks.h"
#include "shared/configs/catalog/progression/tamrower_bonus.h"
#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/catalog/world/tests/support/config_model_test.h"
#include "shared/configs/catalog/world/tests/support/scenes_double.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/not_enough_resources_exception.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/game_events.h"
#include "shared/profile/payments.h"
#include "shared/profile/scenes.h"
#include "shared/profile/status.h"
#include "shared/profile/test_profile.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;

constexpr Timestamp kStart(1'000'000);

// A timer to finish early with its own source tag and item count per unit.
class Timer final : public ISpeedupable {
public:
    // With fixed at 0 the cost follows the time left; a positive value is a price per unit that
    // ignores the time.
    explicit Timer(std::int32_t fixed) : fixed_(fixed) {}
    std::optional<std::string> sourceType() const override { return "recipe"; }
    std::int32_t sourceId() const override { return 77; }
    std::int32_t sourceExtra() const override { return 3; }
    std::int32_t fixedSpeedupCost() const override { return fixed_; }

private:
    std::int32_t fixed_;
};

// Global configs with the brackets (1 hour, 60 s per cash) and (1 day, 600 s per cash); the Farm
// type uses them and is paid with speed-up items of 30 minutes each, the Craft type has empty
// override prices and no item, the Animal type brackets of its own (1 hour, 1 s per cash).
class GlobalConfigsTest : public testing::ConfigModelTest {
protected:
    // Registration happens in a constructor because members are built in declaration order: this
    // member stands before profile, so the modules are registered by the time the TestProfile is
    // constructed.
    struct Modules {
        Modules() {
            // The statistics of every award and spend read these.
            korv::ModuleBase::Register<Status>();
            korv::ModuleBase::Register<Scenes>();
            korv::ModuleBase::Register<GameEvents>();
            korv::ModuleBase::Register<Payments>();
            korv::ModuleBase::Register<Inventory>();
            korv::ModuleBase::Register<ProfileExtra>();
        }
    } modules;

    void SetUp() override {
        ConfigModelTest::SetUp();
        item = Item<ItemData>(21);
        global = Item<GlobalConfigs>(20);
        global->speedupPrices = {{Duration::Hours(1), Duration::Seconds(60)}, {Duration::Days(1), Duration::Seconds(600)}};
        // Four entries cover the indexes 0 to 3. Farm is entry 0 and Animal entry 3; a type whose
        // index lies outside makes SpeedupCash throw.
        global->speedupTypes.resize(4);
        global->speedupTypes[0].speedupItem = item;
        global->speedupTypes[0].speedupTime = Duration::Minutes(30);
        global->speedupTypes[3].overridePrices = {{Duration::Hours(1), Duration::Seconds(1)}};
        // Three entries make the maximum level 3. Levels count from 1 here, so level 2 reads the
        // second entry with 10 experience and Cash 5.
        SetLevels({{0, {}}, {10, {ItemStack::Cash(5)}}, {25, {}}});
        global->oneTimeAwards = {{{ItemStack::Cash(20), ItemStack::Experience(15)}}};
        global->subscriptionLevel = 3;
        global->energyTypes.resize(2);
        // Only the second entry is given a type; the first keeps its default. The icon test relies
        // on Secondary being found in entry 1.
        korv::ConfigType::Of<EnergyConfig>().FindField("energyType")->set(
            &global->energyTypes[1], korv::ConfigValueTraits<EnergyType>::Get(EnergyType::Secondary));
        Load({item, global});
    }
    // Without this the current profile would outlive the test as a pointer to a destroyed fixture
    // member.
    void TearDown() override { korv::Profile::SetCurrent(nullptr); }

    void SetLevels(const std::vector<LevelData>& levels) {
        // Writes through the reflected field, converting the vector to a config value first, so
        // the fixture needs no setter on GlobalConfigs.
        korv::ConfigType::Of<GlobalConfigs>().FindField("levels")->set(global.get(),
                                                                      korv::ConfigValueTraits<std::vector<LevelData>>::Get(levels));
    }
    Inventory& inventory() { return profile.GetModule<Inventory>(false); }

    TestProfile profile{kStart};
    std::shared_ptr<ItemData> item;
    std::shared_ptr<GlobalConfigs> global;
};

// Each bracket charges for the part of the time that falls inside it, and a started step counts in
// full. For 3601 s the first hour costs 60 and the one second beyond it a whole 600 s step, giving
// 61; that step is gone after 1 s, so the price drops then. For 86400 s it is 60 plus 82800 / 600
// = 138, giving 198.
TEST_F(GlobalConfigsTest, CashPriceWalksTheBracketsAndNamesTheTimeItNextDrops) {
    const struct {
        std::int32_t remaining;
        std::int32_t cash;
        std::optional<std::int32_t> dropsIn;  // none: Timestamp::Never
    } cases[] = {
        {-10, 0, std::nullopt},
        {0, 0, std::nullopt},
        {1800, 30, 60},
        {3600, 60, 60},
        {3601, 61, 1},
        {7200, 66, 600},  // 60 + 6: the sixth 600 s step is used up after 600 s
        {86400, 198, 600},
        {2 * 86400, 198, std::nullopt},  // time beyond the table is free
    };
    for (const auto& c : cases) {
        // Filled by SpeedupCash as an absolute time, hence the comparison with kStart plus the
        // seconds until the drop.
        Timestamp next;
        EXPECT_EQ(global->SpeedupCash(SpeedupType::Farm, kStart + Duration(c.remaining), next), c.cash) << c.remaining;
        EXPECT_EQ(next, c.dropsIn ? kStart + Duration(*c.dropsIn) : Timestamp::Never) << c.remaining;
    }
    // Empty override prices use the default brackets; a type's own brackets replace them.
    EXPECT_EQ(global->SpeedupCash(SpeedupType::Craft, kStart + Duration::Hours(2)), 66);
    // The single bracket charges 1 cash per second: 1800 s cost 1800. Two hours run past its
    // one-hour limit, so the price stops at 3600.
    EXPECT_EQ(global->SpeedupCash(SpeedupType::Animal, kStart + Duration::Minutes(30)), 1800);
    EXPECT_EQ(global->SpeedupCash(SpeedupType::Animal, kStart + Duration::Hours(2)), 3600);
    for (const SpeedupType outside : {SpeedupType::Invalid, SpeedupType::PlaneCooldown})
        EXPECT_THROW(global->SpeedupCash(outside, kStart + Duration(10)), korv::IndexOutOfRangeException);

    // The way back from cash to time: 30 cash buy 30 * 60 s, and 66 buy the first hour with 60
    // plus 6 * 600 s, two hours in total. 198 is the price of the whole table and buys exactly its
    // one day; 1000 exceeds it and gives 365 days.
    const struct {
        std::int32_t cash;
        Duration time;
    } times[] = {{0, Duration::Zero}, {30, Duration::Minutes(30)}, {66, Duration::Hours(2)}, {198, Duration::Days(1)},
                 {1000, Duration::Days(365)}};
    for (const auto& c : times) EXPECT_EQ(global->SpeedupTime(SpeedupType::Farm, c.cash), c.time) << c.cash;
}

// At every remaining time of the table the shown price holds until its change time and is lower
// from it on.
TEST(SpeedupPriceTest, PriceHoldsUntilItsChangeTimeAndDropsThere) {
    // The same brackets as in the fixture, passed straight to SpeedupPrice::Of, so no
    // configuration or profile is needed for the sweep.
    const SpeedupDynamicPrice brackets[] = {{Duration::Hours(1), Duration::Seconds(60)}, {Duration::Days(1), Duration::Seconds(600)}};
    for (std::int32_t remaining = 1; remaining <= 86400; ++remaining) {
        const SpeedupPrice price = SpeedupPrice::Of(brackets, Duration(remaining));
        const Duration drop = price.nextDropIn;
        // A drop of zero would mean the price changes now, and one longer than the remaining time
        // would make the subtraction below negative.
        ASSERT_GT(drop, Duration::Zero) << remaining;
        ASSERT_LE(drop.value, remaining) << remaining;
        // One second before the drop the price is still the same. With 7200 s left the drop is in
        // 600 s: 6601 s still cost 66 and 6600 s cost 65.
        ASSERT_EQ(SpeedupPrice::Of(brackets, Duration(remaining) - drop + Duration(1)).cash, price.cash) << remaining;
        ASSERT_LT(SpeedupPrice::Of(brackets, Duration(remaining) - drop).cash, price.cash) << remaining;
    }
    // One second past the table the price no longer changes with time at once, and a negative
    // nextDropIn marks that. SpeedupCash turns it into Timestamp::Never, as the two-day case above
    // shows.
    EXPECT_LT(SpeedupPrice::Of(brackets, Duration(86401)).nextDropIn, Duration::Zero);
}

// A fixed cost is multiplied by the count, 3 * 2 = 6, even with no time left. Without one the time
// is divided by 30 minutes and rounded up, so 61 minutes need 3 items, and the count of 2 plays no
// part.
TEST_F(GlobalConfigsTest, ItemCostIsFixedPerUnitOrOneItemPerSpeedupTime) {
    const struct {
        std::int32_t fixed;
        std::int32_t count;
        Duration timeLeft;
        std::int32_t items;
    } cases[] = {
        {3, 2, Duration::Minutes(61), 6},
        {3, 2, Duration::Zero, 6},
        {0, 2, Duration::Minutes(61), 3},
        {0, 1, Duration::Minutes(30), 1},
        {0, 1, Duration::Zero, 0},
    };
    for (const auto& c : cases) {
        const ItemStack cost = global->GetSpeedupItemCost(SpeedupType::Farm, Timer(c.fixed), c.timeLeft, c.count);
        EXPECT_TRUE(cost.EqualWithAmount(ItemStack::Item(item.get(), c.items))) << c.fixed << " " << c.timeLeft.value;
    }
    // Craft has no speed-up item, so the result is None although the empty timer reports a fixed
    // cost of 1.
    EXPECT_EQ(global->GetSpeedupItemCost(SpeedupType::Craft, ISpeedupable::Empty(), Duration::Hours(1), 1), ItemStack::None);
    EXPECT_EQ(ISpeedupable::Empty().fixedSpeedupCost(), 1);
    EXPECT_EQ(ISpeedupable::Empty().sourceType(), std::nullopt);
}

// The steps build on each other's balances. Cash goes from 150 to 50 in the first call and must
// stay there through the refusals; items go from 10 to 6 and then to 1.
TEST_F(GlobalConfigsTest, SpeedupSpendsTheOfferedCashOrItemsAndRefusesWhatCannotPay) {
    inventory().CurrencyOf(CurrencyType::Cash).count = 150;
    inventory().items.Set(item->itemId, 10);
    const Timestamp twoHours = kStart + Duration::Hours(2);  // costs 66 cash or 4 items
    const Timer timer(0);
    testing::InRequest(1, [&] {
        // More cash than the price: all of it is spent.
        global->Speedup(SpeedupType::Farm, twoHours, 100, timer);
        EXPECT_EQ(inventory().cash(), 50);
        // Less cash offered than the price.
        try {
            global->Speedup(SpeedupType::Farm, twoHours, 65, timer);
            ADD_FAILURE() << "65 cash paid a price of 66";
        } catch (const NotEnoughResourcesException& error) {
            // The text carries the offered 65, not the price of 66, together with the 50 held.
            EXPECT_STREQ(error.what(), "Not enough Currency need 65 Currency Cash amount 50");
        }
        // More offered than held: the inventory refuses.
        EXPECT_THROW(global->Speedup(SpeedupType::Farm, twoHours, 70, timer), NotEnoughResourcesException);
        // 70 covers the price of 66 but not the 50 held, and the refused call must leave the
        // balance untouched.
        EXPECT_EQ(inventory().cash(), 50);
        // No cash while time remains.
        try {
            global->Speedup(SpeedupType::Farm, twoHours, 0, timer);
            ADD_FAILURE() << "a running timer was finished for nothing";
        } catch (const korv::NotReadyException& error) {
            EXPECT_EQ(error.errorType(), korv::ErrorType::NotReady);
            EXPECT_EQ(std::string(error.what()).rfind("Will be ready at ", 0), 0u) << error.what();
            // The expected text is built from the same exception type with the timer's end, so the
            // test does not depend on how a time is printed.
            EXPECT_STREQ(error.what(), korv::NotReadyException(twoHours).what());
        }
        // A negative cash pays with items: one per 30 minutes left, or the fixed count.
        global->Speedup(SpeedupType::Farm, twoHours, -1, timer);
        // Two hours are four times 30 minutes, so 10 - 4 = 6 items are left.
        EXPECT_EQ(inventory().Count(item->itemId), 6);
        global->Speedup(SpeedupType::Farm, twoHours, -1, Timer(5));
        // The fixed count of 5 replaces the 4 that the time would cost: 6 - 5 = 1.
        EXPECT_EQ(inventory().Count(item->itemId), 1);
        // A type without a speed-up item cannot be paid with items.
        EXPECT_THROW(global->Speedup(SpeedupType::Craft, twoHours, -1, timer), NotEnoughResourcesException);
        // A finished timer costs nothing, whatever is offered.
        for (const std::int32_t cash : {-1, 0, 500}) global->Speedup(SpeedupType::Craft, kStart, cash, timer);
        // 500 is more than the 50 held and -1 asks for an item Craft does not have, yet none of
        // the three calls throws or takes anything, since the timer ended at kStart.
        EXPECT_EQ(inventory().cash(), 50);
        EXPECT_EQ(inventory().Count(item->itemId), 1);
    });
}

TEST_F(GlobalConfigsTest, InitInstallsTheBalanceAwardsAndMaximumLevelUntilDestroyed) {
    // Fatal, because the checks below compare installed objects with this configuration.
    ASSERT_EQ(GlobalConfigs::Instance(), global.get());
    // Addresses are compared, so a copy with equal content would not pass.
    EXPECT_EQ(&IEconomyBalance::Current(), &global->balance());
    EXPECT_EQ(ItemsMap::MaxLevel(), 3);

    LevelData data;
    ASSERT_TRUE(IEconomyBalance::Current().GetLevelData(2, data));
    EXPECT_EQ(data.needExp, 10);
    EXPECT_EQ(data.awards, std::vector<ItemStack>{ItemStack::Cash(5)});
    // Level 0 is answered as well, with 0 experience. The same data object is used again, so the
    // Cash 5 read for level 2 must have been overwritten.
    ASSERT_TRUE(global->GetLevelData(0, data));
    EXPECT_EQ(data.needExp, 0);
    // One past the last of the three levels.
    EXPECT_FALSE(global->GetLevelData(4, data));
    EXPECT_TRUE(data.awards.empty());

    // The one-time award's list goes to the inventory.
    testing::InRequest(1, [&] {
        ProfileExtra::CollectOneTimeAward collect;
        collect.award = OneTimeAward::LogIn;
        collect.Process(profile.GetModule<ProfileExtra>(false));
    });
    // The fixture gives no starting cash or experience, so both totals are the award alone.
    EXPECT_EQ(inventory().cash(), 20);
    EXPECT_EQ(inventory().experience, 15);

    // The subscription is offered from level 3.
    for (const auto& [level, available] : {std::pair{2, false}, std::pair{3, true}, std::pair{9, true}}) {
        inventory().level = level;
        EXPECT_EQ(global->IsSubscriptionAvailable(), available) << level;
    }

    // A later configuration's objects stay when an earlier one goes; the last one removes them.
    auto later = Item<GlobalConfigs>(30);
    // Init is called directly, without Load, so the later configuration takes over the installed
    // objects while the earlier one still exists.
    later->Init();
    Load({});
    // Load({}) has replaced the loaded set, and this gives up the fixture's own reference. The
    // destructor must then notice that the installed objects belong to the later configuration and
    // leave them.
    global.reset();
    EXPECT_EQ(&IEconomyBalance::Current(), &later->balance());
    // The later configuration has no levels, so 0 shows that the maximum is read from it and not
    // from the earlier one with 3.
    EXPECT_EQ(ItemsMap::MaxLevel(), 0);
    later.reset();
    EXPECT_FALSE(IEconomyBalance::Installed());
    EXPECT_FALSE(ItemsMap::maxLevelSource);
}

// Holds no profile, unlike GlobalConfigsTest, so that a case can run without a current one.
class GlobalConfigsNpeTest : public testing::ConfigModelTest {};

// While a new-player experience is in effect its level table (when it has one) and its mansion
// replace the configured ones.
TEST_F(GlobalConfigsNpeTest, NewPlayerExperienceOverridesLevelsAndMansion) {
    GlobalConfigs global;
    korv::ConfigType::Of<GlobalConfigs>().FindField("levels")->set(
        &global, korv::ConfigValueTraits<std::vector<LevelData>>::Get({{0, {}}, {10, {}}, {25, {}}}));
    korv::ConfigType::Of<GlobalConfigs>().FindField("mansion")->set(&global, korv::ConfigValueTraits<SceneIdRef>::Get(SceneIdRef(nullptr, 7)));
    auto withLevels = Item<NewPlayerExperienceConfig>(40);
    // This table is shorter than the configured one on purpose: it has no level 3, which shows
    // that it replaces the configured table whole instead of being merged into it.
    withLevels->levelsOverrides = {{0, {}}, {4, {ItemStack::Cash(1)}}};
    withLevels->mansion = SceneIdRef(nullptr, 9);
    auto withoutLevels = Item<NewPlayerExperienceConfig>(41);
    withoutLevels->mansion = SceneIdRef(nullptr, 11);
    struct Case {
        const char* name;
        bool profile;
        std::shared_ptr<NewPlayerExperienceConfig> npe;
        std::int32_t level2Exp;
        bool level3;
        std::int32_t mansion;
    };
    const Case cases[] = {
        {"no profile", false, nullptr, 10, true, 7},
        {"no experience", true, nullptr, 10, true, 7},
        {"experience with levels", true, withLevels, 4, false, 9},
        {"experience without levels", true, withoutLevels, 10, true, 11},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so a case's profile is gone before the next case makes
        // its own.
        std::optional<testing::ScenesProfile> profile;
        if (c.profile) profile.emplace().scenes().npe = c.npe;
        LevelData data;
        EXPECT_TRUE(global.GetLevelData(2, data)) << c.name;
        EXPECT_EQ(data.needExp, c.level2Exp) << c.name;
        // The answer is false just for the two-entry override; the other cases read the three
        // configured levels.
        EXPECT_EQ(global.GetLevelData(3, data), c.level3) << c.name;
        EXPECT_EQ(global.GetMansion(), SceneIdRef(nullptr, c.mansion)) << c.name;
        // The raw mansion and the maximum level keep their configured values of 7 and 3 in every
        // case, even where GetMansion and GetLevelData answer from the experience.
        EXPECT_EQ(global.rawMansion(), SceneIdRef(nullptr, 7)) << c.name;
        EXPECT_EQ(global.maxLevel(), 3) << c.name;
    }
}

TEST_F(GlobalConfigsNpeTest, AnEmptyLevelTableAnswersFalseForEveryLevel) {
    GlobalConfigs global;
    for (const std::int32_t level : {-5, 0, 1, 2}) {
        // Filled beforehand so that the checks can tell a cleared result from one left alone: a
        // failed lookup must reset the 7 and drop the award.
        LevelData data{7, {ItemStack::Cash(3)}};
        EXPECT_FALSE(global.GetLevelData(level, data)) << level;
        EXPECT_EQ(data.needExp, 0) << level;
        EXPECT_TRUE(data.awards.empty()) << level;
    }
}

TEST_F(GlobalConfigsTest, StackIconsComeFromTheInstalledGlobalConfigs) {
    // Each call makes a new object and the comparisons are by pointer, so an icon taken from the
    // wrong place fails the test.
    const auto icon = [] { return std::make_shared<Icon>(); };
    // Cash reads position 0 and Money position 1. WebTokens falls outside these two, and the
    // answer is null rather than an exception.
    global->icons.currencyIcons = {icon(), icon()};
    global->icons.experienceIcon = icon();
    global->energyTypes[1].icon = icon();
    const struct {
        ItemStack stack;
        std::shared_ptr<Icon> expected;
    } cases[] = {
        {ItemStack::Cash(1), global->icons.currencyIcons[0]},
        {ItemStack::Money(1), global->icons.currencyIcons[1]},
        {ItemStack::WebTokens(1), nullptr},  // no icon at that position
        {ItemStack::Experience(1), global->icons.experienceIcon},
        {ItemStack::Energy(EnergyType::Secondary, 1), global->energyTypes[1].icon},
        {ItemStack::Energy(EnergyType::Normal, 1), nullptr},
        {ItemStack::TamrowerPoints(1), nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemStackExtensions::GetIcon(c.stack), c.expected) << c.stack.ToString();
    EXPECT_EQ(GetIcon(EnergyType::Secondary), global->energyTypes[1].icon);

    // TamrowerPoints show the loyalty programme's own icon once one is loaded.
    auto programme = Item<TamrowerBonusData>(22);
    programme->icon = icon();
    // The set is loaded again with the programme added. The item and the global configuration are
    // listed once more because Load replaces the whole set.
    Load({item, global, programme});
    EXPECT_EQ(ItemStackExtensions::GetIcon(ItemStack::TamrowerPoints(1)), programme->icon);
}

}  // namespace
}  // namespace tamrows::configs
