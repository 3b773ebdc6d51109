#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {

// What a DropTable stack expands to when awarded. Drops draw as they are made; a caller makes each
// drop once and keeps its stacks.
class DropTable : public GameItem {
public:
    // The stacks of one drop (amount: the DropTable stack's amount, unused by the kinds here).
    virtual std::vector<ItemStack> Drop(std::int32_t amount) const = 0;
    // Every stack the table can produce, for display (may repeat; draws nothing).
    virtual std::vector<ItemStack> GetPossibleDrop() const = 0;

    BOOST_DESCRIBE_CLASS(DropTable, (GameItem), (), (), ())
};

// One weighted pick of config data, with its cached total weight.
class DropTableBlock {
public:
    std::vector<WeightedItem<ItemStack>> items;

    // One weighted pick from items on the current profile's generator (one draw), filling the
    // cached total on first use. Safe to call from several profiles at once.
    ItemStack GetOneItem() const;
    ItemStack GetOneItem(RNG& rng) const;

    BOOST_DESCRIBE_CLASS(DropTableBlock, (), (items), (), (sumWeight))

private:
    // The total of items' weights; 0 until the first pick computes it (written atomically, always
    // with the same value).
    mutable float sumWeight = 0.0f;
};

// A fixed list of rewards.
class FixedChest : public DropTable {
public:
    std::vector<ItemStack> rewards;

    std::vector<ItemStack> Drop(std::int32_t) const override { return rewards; }
    std::vector<ItemStack> GetPossibleDrop() const override { return rewards; }

    BOOST_DESCRIBE_CLASS(FixedChest, (DropTable), (rewards), (), ())
};

// iterations picks from one block, merged (equal stacks summed, first-seen order).
class DropChestSimple : public DropTable {
public:
    std::int32_t iterations = 1;
    DropTableBlock block;

    std::vector<ItemStack> Drop(std::int32_t amount) const override;
    std::vector<ItemStack> GetPossibleDrop() const override;

    BOOST_DESCRIBE_CLASS(DropChestSimple, (DropTable), (iterations, block), (), ())
};

// One pick per block, in block order; picks that do not exist (Nothing, amount 0) are left out.
class DropTableSimple : public DropTable {
public:
    std::vector<DropTableBlock> blocks;

    std::vector<ItemStack> Drop(std::int32_t amount) const override;
    std::vector<ItemStack> GetPossibleDrop() const override;

    BOOST_DESCRIBE_CLASS(DropTableSimple, (DropTable), (blocks), (), ())
};

// A number of distinct elements drawn from the request's generator, in configured order.
class DropTableUnique : public DropTable {
public:
    struct Element {
        ItemStack reward;
        // Up to this many units are added to the reward's amount at random.
        std::int32_t randomExtra = 0;
        BOOST_DESCRIBE_CLASS(Element, (), (reward, randomExtra), (), ())
    };

    std::vector<Element> elements;
    // How many elements one drop takes, both ends included.
    IntRange count{2, 2};

    std::vector<ItemStack> Drop(std::int32_t amount) const override;
    std::vector<ItemStack> GetPossibleDrop() const override;

    BOOST_DESCRIBE_CLASS(DropTableUnique, (DropTable), (elements, count), (), ())
};

// Merges a stack into a list: adds its amount to the first equal stack (amount ignored), else
// appends it.
void AddMerged(std::vector<ItemStack>& list, const ItemStack& stack);
void AddMerged(std::vector<ItemStack>& list, const std::vector<ItemStack>& stacks);
// The first stack, or None for an empty list.
ItemStack FirstStack(const std::vector<ItemStack>& stacks);

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DropChestSimple)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DropTable)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DropTableBlock)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DropTableSimple)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DropTableUnique)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DropTableUnique::Element)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::FixedChest)
