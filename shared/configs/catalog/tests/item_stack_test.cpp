/*
 * Pins the behaviour of ItemStack, a small value made of a type, an amount, an item id and an
 * index, along with the hashing of configs and stacks. A stack refers to its item or component
 * only by id and index, so the tests that expand a package, fetch an item or call Validate2 on an
 * item stack first load configs through LoadedConfigs. Text conversion, arithmetic, equality and
 * Validate are tested without any configs loaded. Because == ignores the amount, tests that care
 * about it use EqualWithAmount.
 */
#include "shared/configs/catalog/item_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/configs/catalog/config_hash.h"
#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/profile/special_reward.h"

namespace tamrows::configs {
namespace {

using testing::LoadedConfigs;
using testing::MakeComponent;
using testing::MakeItem;

// 42 is 0x2A, which is why the text forms below show 0000002A.
constexpr auto kItem42 = static_cast<korv::ItemId>(42);

// What a special reward answers; these tests only ask whether a config is one.
class SpecialRewardStub : public ISpecialReward {
public:
    bool Award(std::int32_t, const TransactionInfo&, std::int32_t&) override { return true; }
    void Spend(std::int32_t, const TransactionInfo&, std::int32_t&) override {}
    std::int32_t resourceCount() const override { return 0; }
    std::shared_ptr<Icon> resourceIcon() const override { return nullptr; }
    korv::localization::Lkey<> resourceName() const override { return {}; }
    korv::localization::Lkey<> resourceDescription() const override { return {}; }
    SpecialRewardType type() const override { return SpecialRewardType::Special; }
};
// An item that is also an ISpecialReward, used as the loaded config that makes a Special stack
// with index 0 valid.
class RewardItem : public GameItem, public SpecialRewardStub {
public:
    BOOST_DESCRIBE_CLASS(RewardItem, (GameItem), (), (), ())
};
// The component counterpart of RewardItem, reached through its container's id and its own file id.
class RewardComponent : public testing::TestComponent, public SpecialRewardStub {
public:
    BOOST_DESCRIBE_CLASS(RewardComponent, (testing::TestComponent), (), (), ())
};

TEST(ItemStackTest, TextFormRoundTripsWherePossible) {
    const ItemStackStringConverter converter;
    struct Case {
        ItemStack stack;
        const char* text;
    };
    const Case cases[] = {
        {ItemStack(StackType::Item, 5, kItem42), "5 Item 0000002A"},
        {ItemStack::Cash(10), "10 Currency Cash"},
        {ItemStack::WebTokens(2), "2 Currency WebTokens"},
        {ItemStack::Energy(EnergyType::Secondary, 3), "3 Energy Secondary"},
        {ItemStack::Experience(7), "7 Experience"},
        {ItemStack(StackType::PackageItem, 1, kItem42), "1 PackageItem 0000002A"},
        {ItemStack::None, "-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.stack.ToString(), c.text);
        const ItemStack parsed = converter.From(c.text);
        // Comparing with == would let a wrongly parsed amount pass.
        EXPECT_TRUE(parsed.EqualWithAmount(c.stack)) << c.text;
    }
    // A negative amount parses to None and does not throw.
    EXPECT_EQ(converter.From("-5 Item 0000002A"), ItemStack::None);
    // Relation stacks are read but not written; Fake stacks are written but not read.
    EXPECT_EQ(converter.From("2 Relation 0000002A"), ItemStack(StackType::Relation, 2, kItem42));
    EXPECT_EQ(ItemStack::Fake(nullptr, 1).ToString(), "1 Fake 00000000");
    EXPECT_THROW(converter.From("1 Fake 0000002A"), korv::NotSupportedException);
    // Each malformed part has its own exception: a missing id, an amount that is not a number,
    // then an unknown type name. The doubled space fails like an unknown type, so words must be
    // separated by exactly one space.
    EXPECT_THROW(converter.From("1 Item"), korv::IndexOutOfRangeException);
    EXPECT_THROW(converter.From("x Item 0000002A"), korv::FormatException);
    EXPECT_THROW(converter.From("1 Thing 0000002A"), korv::ArgumentException);
    EXPECT_THROW(converter.From("1  Item 0000002A"), korv::ArgumentException);
}

TEST(ItemStackTest, RelationAndExpeditionStacksCannotBeExported) {
    try {
        ItemStack(StackType::Relation, 1, kItem42).ToString();
        FAIL();
    } catch (const korv::NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "Stack type Relation cannot be exported");
    }
    EXPECT_THROW(ItemStack(StackType::ExpeditionItem, 1, kItem42, 3).ToString(), korv::NotSupportedException);
}

TEST(ItemStackTest, MultiplyRoundsUpAndKeepsOne) {
    // 3 * 1.5 = 4.5 rounds up to 5, and 1 * 0.1 = 0.1 rounds up to 1, so a small factor does not
    // wipe out a stack. An exact product such as 4 * 0.5 = 2 is not raised.
    EXPECT_EQ(ItemStack::Cash(3).Multiply(1.5f).amount, 5);
    EXPECT_EQ(ItemStack::Cash(1).Multiply(0.1f).amount, 1);
    EXPECT_EQ(ItemStack::Cash(4).Multiply(0.5f).amount, 2);
    EXPECT_EQ(ItemStack::Cash(7).Multiply(1.0f).amount, 7);
    // C++ leaves the conversion of an out-of-range float to an integer undefined, so this line
    // fixes the expected result.
    EXPECT_EQ(ItemStack::Cash(1).Multiply(std::numeric_limits<float>::infinity()).amount, INT32_MIN);
}

TEST(ItemStackTest, SourceTagIsItemWithIdAndIndex) {
    const ItemStack stack(StackType::Fake, 3, kItem42, 6);
    const ItemStackSourceTag tag(stack);
    const ISourceTag& asTag = tag;
    EXPECT_EQ(asTag.sourceType(), "item");
    EXPECT_EQ(asTag.sourceId(), 42);
    EXPECT_EQ(asTag.sourceExtra(), 6);
    // A new field or a virtual function on ItemStack would break this size; the ISourceTag
    // interface is therefore provided by the separate tag class.
    static_assert(sizeof(ItemStack) == 16, "a stack stays four plain words");
}

TEST(ItemStackTest, EqualityAndHashIgnoreTheAmount) {
    const ItemStack a(StackType::Item, 1, kItem42);
    const ItemStack b(StackType::Item, 9, kItem42);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_FALSE(a.EqualWithAmount(b));
    EXPECT_NE(a, ItemStack(StackType::ItemChance, 1, kItem42));
    // index ^ ((type * 397 ^ itemId) * 397)
    EXPECT_EQ(ItemStack(StackType::Energy, 1, kItem42, 1).GetHashCode(), 1 ^ (((6 * 397) ^ 42) * 397));
}

TEST(ItemStackTest, AddMergedSumsEqualStacksAndAppendsOthers) {
    std::vector<ItemStack> list{ItemStack::Cash(3)};
    // Merging relies on equality ignoring the amount: Cash 3 and Cash 5 are equal stacks, so the
    // amounts add up to 8 in the existing entry.
    AddMerged(list, ItemStack::Cash(5));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].amount, 8);
    AddMerged(list, ItemStack(StackType::Item, 1, kItem42));
    EXPECT_EQ(list.size(), 2u);
}

TEST(ItemStackTest, PackagesExpandToTheirContents) {
    auto package = MakeItem<PackageItem>(9, "pack");
    package->contents = ItemStack::Money(3);
    auto item = MakeItem<ItemData>(42, "wood");
    LoadedConfigs configs({package, item});

    // The contents are multiplied by the package count, 3 * 2 = 6. Package id 10 is not loaded and
    // expands to None, while a stack that is not a package comes back unchanged.
    EXPECT_TRUE(ItemStack::Package(package.get(), 2).ExpandPackage().EqualWithAmount(ItemStack::Money(6)));
    EXPECT_EQ(ItemStack(StackType::PackageItem, 2, static_cast<korv::ItemId>(10)).ExpandPackage(), ItemStack::None);
    EXPECT_TRUE(ItemStack::Cash(2).ExpandPackage().EqualWithAmount(ItemStack::Cash(2)));
    EXPECT_EQ(ItemStack::Item(item.get(), 1).item(), item);
    EXPECT_EQ(ItemStack::Cash(1).item(), nullptr);
    EXPECT_THROW(ItemStack::Cash(1).dropTable(), korv::ArgumentException);
    EXPECT_THROW(ItemStack::Chest(nullptr, 1), korv::ArgumentNullException);
}

TEST(ItemStackTest, ValidationTexts) {
    // Validate returns the text of the problem, or nullopt when there is none. It runs here before
    // any config is loaded, whereas the Validate2 calls below depend on the loaded item 42.
    EXPECT_EQ(ItemStack(StackType::Item, 0, kItem42).Validate(), "Item stack should not have amount 0, use Nothing instead");
    EXPECT_EQ(ItemStack(StackType::Item, 1).Validate(), "ItemId not set");
    EXPECT_EQ(ItemStack::Cash(1).Validate(), std::nullopt);

    LoadedConfigs configs({MakeItem<ItemData>(42)});
    EXPECT_TRUE(ItemStack(StackType::Item, 1, kItem42).Validate2());
    EXPECT_FALSE(ItemStack(StackType::Item, 1, static_cast<korv::ItemId>(43)).Validate2());
    // Item 42 is loaded, but only as plain ItemData, and that does not satisfy an ExpeditionItem
    // stack with index 2.
    EXPECT_FALSE(ItemStack(StackType::ExpeditionItem, 1, kItem42, 2).Validate2());
    EXPECT_FALSE(ItemStack(StackType::Currency, 1, korv::ItemId::None, 3).Validate2());
    EXPECT_TRUE(ItemStack::None.Validate2());
}

TEST(ItemStackTest, FactoriesNameComponentsByOwnerAndFileId) {
    auto container = MakeItem<testing::TestContainer>(42, "container");
    container->elements.push_back(MakeComponent<RewardComponent>(6));
    container->elements.push_back(MakeComponent(7));
    LoadedConfigs configs({container, MakeItem<RewardItem>(50)});
    // A component becomes its owner's id plus its file id as the index (42 and 6); an item becomes
    // its own id with index 0.
    EXPECT_EQ(ItemStack::Special(container->elements[0].get(), 2), ItemStack(StackType::Special, 2, kItem42, 6));
    EXPECT_EQ(ItemStack::Special(container.get(), 2), ItemStack(StackType::Special, 2, kItem42, 0));
    // A Special stack is valid only when its item or component is loaded and is a special reward.
    const std::pair<ItemStack, bool> specials[] = {
        {ItemStack::Special(container->elements[0].get(), 2), true},
        {ItemStack::Special(container->elements[1].get(), 2), false},
        {ItemStack(StackType::Special, 2, kItem42, 8), false},
        {ItemStack(StackType::Special, 1, static_cast<korv::ItemId>(50)), true},
        {ItemStack::Special(container.get(), 2), false},
        {ItemStack(StackType::Special, 1, static_cast<korv::ItemId>(51)), false},
    };
    // The refused stacks fail for two reasons: component 7 and the container are loaded but are
    // not special rewards, while component 8 and item 51 are not loaded at all.
    for (const auto& [stack, valid] : specials) EXPECT_EQ(stack.Validate2(), valid) << stack.index << " " << static_cast<int>(stack.ItemId());
    try {
        ItemStack::Special(nullptr, 1);
        FAIL();
    } catch (const korv::NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "Only GameItems and GameItemComponents can be ISpecialReward");
    }
}

TEST(ConfigHashTest, AddsItemsComponentsAndStacksInOrder) {
    auto container = MakeItem<testing::TestContainer>(42, "container");
    container->elements.push_back(MakeComponent(6));
    LoadedConfigs configs({container});

    Hasher item(0);
    Add(item, container.get());
    EXPECT_EQ(item.hash, 42);
    Hasher component(0);
    Add(component, container->elements[0].get());
    // Each added value gives hash = hash * 397 + value. A component adds its owner's id and then
    // its file id: 42 * 397 + 6 = 16680.
    EXPECT_EQ(component.hash, 42 * 397 + 6);
    Hasher none(5);
    // A null item or list adds nothing, not even a multiplication, so the hash stays 5. The casts
    // choose the overload, which a bare nullptr could not do.
    Add(none, static_cast<const GameItem*>(nullptr));
    Add(none, static_cast<const std::vector<ItemStack>*>(nullptr));
    EXPECT_EQ(none.hash, 5);
    Hasher stack(0);
    Add(stack, ItemStack(StackType::Item, 2, kItem42, 1));
    // The order is type (Item is 3), amount, index, id, so unlike GetHashCode this hash changes
    // with the amount. Reordering the fields would change the result.
    EXPECT_EQ(stack.hash, ((3 * 397 + 2) * 397 + 1) * 397 + 42);
}

}  // namespace
}  // namespace tamrows::configs
