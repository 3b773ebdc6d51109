/*
 * Checks clothing as a reward, its dependence on the avatar's gender, the choice of the active
 * shop set and the grouping of clothes by slot. The fixture keeps a profile with an avatar and an
 * inventory, and the clothing and shop objects consult it without receiving it as an argument.
 * Tests therefore steer results by writing avatar fields before a call and read the effects back
 * from the wardrobe, the patterns or the cash balance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/progression/tests/support/progression_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/itemsmap/precomputed_items_cache.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/transaction_info.h"

namespace tamrows::configs {
namespace {

using Gender = AvatarBody::Gender;
using korv::Timestamp;

// A fixed clock; the shop set windows are written as offsets from it, so their state does not
// depend on when the test runs.
constexpr Timestamp kNow{50'000'000};

// Works for a single digit only: n is appended to eleven zeros to complete the last group of
// twelve, so 10 would make the text too long.
std::shared_ptr<Icon> MakeIcon(int n) {
    return std::make_shared<Icon>(*korv::Guid::TryParse("00000000-0000-0000-0000-00000000000" + std::to_string(n)));
}

// Members are built in declaration order before the constructor body runs, so the profile and the
// items exist by the time Reload receives them. On destruction the loaded configs go first and the
// profile last.
class ClothingTest : public ::testing::Test {
protected:
    ClothingTest() {
        global->clothingDuplicateDefaultCompensation = ItemStack::Cash(5);
        pattern->requirePattern = true;
        configs.Reload({global, plain, pattern, autoUnlocked});
        // Set after the reload, yet still effective, because the catalog and the fixture share the
        // same object.
        autoUnlocked->autoUnlock = true;
    }

    // Awards the clothing once; answers whether it was taken and the recorded value.
    static std::pair<bool, std::int32_t> Award(ClothingData& clothing) {
        // The -1 shows whether Award wrote a value: a first award of a plain item records 1, while
        // a duplicate or an auto-unlocked item leaves -1.
        std::int32_t after = -1;
        const bool taken = clothing.Award(1, TransactionInfo(), after);
        return {taken, after};
    }

    testing::ProgressionProfile world{kNow};
    std::shared_ptr<GlobalConfigs> global = testing::MakeItem<GlobalConfigs>(1, "global");
    std::shared_ptr<ClothingData> plain = testing::MakeItem<ClothingData>(2, "plain");
    std::shared_ptr<ClothingData> pattern = testing::MakeItem<ClothingData>(3, "pattern");
    std::shared_ptr<ClothingData> autoUnlocked = testing::MakeItem<ClothingData>(4, "auto");
    testing::LoadedConfigs configs{{}};
};

TEST_F(ClothingTest, AnOwnedItemPaysItsCompensationAndReportsFalse) {
    EXPECT_EQ(Award(*plain), std::make_pair(true, 1));
    EXPECT_EQ(plain->resourceCount(), 1);
    const std::int32_t cash = world.inventory().cash();
    // ItemStack.None: the global default.
    EXPECT_EQ(Award(*plain), std::make_pair(false, -1));
    EXPECT_EQ(world.inventory().cash(), cash + 5);
    plain->duplicateCompensationOverride = ItemStack::Cash(2);
    EXPECT_FALSE(Award(*plain).first);
    // The default paid 5 and the override paid 2. An override added on top of the default would
    // have given 12.
    EXPECT_EQ(world.inventory().cash(), cash + 7);
    EXPECT_EQ(world.avatar.wardrobe.size(), 1u);
}

TEST_F(ClothingTest, PatternItemsGoToThePatternsAndAutoUnlockedOnesNowhere) {
    EXPECT_TRUE(Award(*pattern).first);
    EXPECT_EQ(world.avatar.patterns, (std::vector<std::shared_ptr<ClothingData>>{pattern}));
    EXPECT_TRUE(world.avatar.wardrobe.empty());
    EXPECT_EQ(pattern->resourceCount(), 1);
    // Ownership is also looked up among the patterns; a check of the wardrobe alone would accept
    // this item twice.
    EXPECT_FALSE(Award(*pattern).first);
    // An auto-unlocked item counts as taken although nothing is stored and no value is recorded.
    EXPECT_EQ(Award(*autoUnlocked), std::make_pair(true, -1));
    EXPECT_TRUE(world.avatar.wardrobe.empty());
    EXPECT_EQ(world.avatar.patterns.size(), 1u);
}

TEST_F(ClothingTest, SpendingClothingFails) {
    std::int32_t after = -1;
    try {
        plain->Spend(1, TransactionInfo(), after);
        FAIL() << "spent clothing";
    } catch (const korv::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Cannot spend clothing");
    }
}

TEST_F(ClothingTest, IconsCaptionsAndVisualsFollowTheBodyType) {
    const auto basic = MakeIcon(1);
    const auto male = MakeIcon(2);
    // The male icon is used only if it exists and the body type is Male; otherwise the basic one
    // is returned. Any stands for the avatar's current gender, so the same call changes its answer
    // once the avatar does.
    EXPECT_EQ(ClothingData::GetIcon(basic, nullptr, Gender::Male), basic);
    EXPECT_EQ(ClothingData::GetIcon(basic, male, Gender::Male), male);
    EXPECT_EQ(ClothingData::GetIcon(basic, male, Gender::Female), basic);
    EXPECT_EQ(ClothingData::GetIcon(basic, male, Gender::Any), basic);  // the avatar is female
    world.avatar.gender = Gender::Male;
    EXPECT_EQ(ClothingData::GetIcon(basic, male, Gender::Any), male);

    plain->caption = korv::localization::Lkey<>(std::optional<std::string>("caption"), "caption");
    plain->maleCaption = korv::localization::Lkey<>(std::optional<std::string>("male"), "male");
    EXPECT_TRUE(plain->resourceName().SameKey(plain->maleCaption));
    world.avatar.gender = Gender::Female;
    EXPECT_TRUE(plain->resourceName().SameKey(plain->caption));

    // A pattern item without an icon composed no pattern icon and shows the plain icons.
    pattern->alternativeMaleIcon = male;
    pattern->patternBackground = MakeIcon(3);
    pattern->Init();
    EXPECT_EQ(pattern->RewardIcon(), nullptr);
    plain->genderRestriction = Gender::Male;
    // Any passes the restriction although the avatar is female at this point, so unlike GetIcon
    // this check does not resolve Any through the avatar.
    EXPECT_TRUE(plain->CanEquipOn(Gender::Any));
    EXPECT_TRUE(plain->CanEquipOn(Gender::Male));
    EXPECT_FALSE(plain->CanEquipOn(Gender::Female));
}

TEST_F(ClothingTest, ShopSetsAreSearchedFromTheLast) {
    // The cash amount in the rewards serves as a label, so a found set can be recognised by its
    // number and 0 can mean that none was found.
    const auto set = [](std::int32_t starts, std::int32_t ends, std::int32_t marker) {
        ClothingShopSet result;
        result.starts = Timestamp{starts};
        result.ends = Timestamp{ends};
        result.collectionRewards = {ItemStack::Cash(marker)};
        return result;
    };
    ClothingShop shop;
    const std::int32_t now = kNow.value;
    shop.shopSets = {set(now - 100, now - 10, 1), set(now - 50, now + 50, 2), set(now - 50, now + 50, 3),
                     set(now + 10, now + 60, 4)};
    const auto marker = [](const ClothingShopSet* found) { return found ? found->collectionRewards[0].amount : 0; };
    // Sets 2 and 3 are both open now, set 1 has ended and set 4 has not started. The search runs
    // from the back, so 3 wins.
    EXPECT_EQ(marker(shop.GetActiveShopSetByTimer()), 3);
    // GetActiveShopSet matches the avatar's stored collection time against the start of a set, not
    // the clock against its window. That is how set 1 can still be found below after it has ended.
    world.avatar.collection = Timestamp{now - 50};
    EXPECT_EQ(marker(shop.GetActiveShopSet()), 3);  // equal starts: the later one
    world.avatar.collection = Timestamp{now - 100};
    EXPECT_EQ(marker(shop.GetActiveShopSet()), 1);  // ended, not completed
    world.avatar.completed = true;
    EXPECT_EQ(marker(shop.GetActiveShopSet()), 0);
    // No set starts at this time, so nothing is found although two sets are open; completed is
    // still true here.
    world.avatar.collection = Timestamp{now - 1};
    EXPECT_EQ(marker(shop.GetActiveShopSet()), 0);
}

TEST_F(ClothingTest, ClothesBySlotListTheItemsWithoutAVisualFirst) {
    const auto visual = AssetReferenceClothing(*korv::Guid::TryParse("00000000-0000-0000-0000-000000000009"));
    auto hat1 = testing::MakeItem<ClothingData>(10, "hat1");
    auto hat2 = testing::MakeItem<ClothingData>(11, "hat2");
    auto hat3 = testing::MakeItem<ClothingData>(12, "hat3");
    auto hat4 = testing::MakeItem<ClothingData>(13, "hat4");
    for (const auto& hat : {hat1, hat2, hat3, hat4}) hat->clothingType = ClothingGroupType::Hat;
    hat1->visual = visual;
    hat3->visual = visual;
    // Leaves out the fixture's pattern and auto-unlocked items. They have the same default
    // clothing type as plain and would otherwise join it in the Hairs list.
    configs.Reload({global, hat1, hat2, hat3, hat4, plain});
    // Receives no items itself, so it must be built after the reload whose catalog it groups.
    const PrecomputedItemsCache cache(1);
    using List = std::vector<std::shared_ptr<ClothingData>>;
    // Items without a visual come first in reverse catalog order, hat4 then hat2, followed by
    // those with a visual in catalog order, hat1 then hat3.
    EXPECT_EQ(cache.GetClothesByType(ClothingGroupType::Hat), (List{hat4, hat2, hat1, hat3}));
    EXPECT_EQ(cache.GetClothesByType(ClothingGroupType::Hairs), (List{plain}));
    EXPECT_TRUE(cache.GetClothesByType(ClothingGroupType::Coat).empty());
    // None is not a slot, so it throws, whereas a real slot without clothes, such as Coat above,
    // gives an empty list.
    EXPECT_THROW((void)cache.GetClothesByType(ClothingGroupType::None), korv::IndexOutOfRangeException);
}

}  // namespace
}  // namespace tamrows::configs
