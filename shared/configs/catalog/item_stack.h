#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/config_interfaces.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/string_converter.h"

namespace korv {
class GameItemOrComponent;
}

namespace tamrows::configs {

class DropTable;
class ExpeditionNode;
class GameItem;
class GameItemComponent;
class ItemData;
class PackageItem;

// What kind of resource an item stack names; the names are part of the stacks' text form.
enum class StackType : std::int32_t {
    Nothing = 0,
    Currency = 1,
    Experience = 2,
    Item = 3,
    DropTable = 4,
    Special = 5,
    Energy = 6,
    Relation = 7,
    ItemChance = 8,
    ExpeditionItem = 9,
    PackageItem = 10,
    Fake = 11,
    TamrowerPoints = 12,
};
BOOST_DESCRIBE_ENUM(StackType, Nothing, Currency, Experience, Item, DropTable, Special, Energy, Relation, ItemChance,
                    ExpeditionItem, PackageItem, Fake, TamrowerPoints)

// The index of a Currency stack.
enum class CurrencyType : std::int32_t { Cash = 0, Money = 1, WebTokens = 2 };
BOOST_DESCRIBE_ENUM(CurrencyType, Cash, Money, WebTokens)

// The index of an Energy stack.
enum class EnergyType : std::int32_t { Normal = 0, Secondary = 1 };
BOOST_DESCRIBE_ENUM(EnergyType, Normal, Secondary)

// Any amount of anything: a resource kind, the config it refers to, a sub-index and an amount.
// Four 32-bit words in this order (the persisted and packed layout); passed by value, compared and
// hashed without resolving configs. Equality ignores the amount.
class ItemStack {
public:
    StackType type = StackType::Nothing;

private:
    korv::ItemId itemId = korv::ItemId::None;

public:
    std::int32_t index = 0;
    std::int32_t amount = 0;

    constexpr ItemStack() = default;
    constexpr ItemStack(StackType stackType, std::int32_t stackAmount, korv::ItemId stackItemId = korv::ItemId::None,
                        std::int32_t stackIndex = 0) noexcept
        : type(stackType), itemId(stackItemId), index(stackIndex), amount(stackAmount) {}

    // All four words 0.
    static const ItemStack None;
    // A shared empty list.
    static const std::vector<ItemStack> EmptyArray;

    korv::ItemId ItemId() const noexcept { return itemId; }
    void SetItemId(korv::ItemId id) noexcept { itemId = id; }

    // Factories ------------------------------------------------------------------------------------
    static ItemStack Currency(CurrencyType currency, std::int32_t amount) {
        return {StackType::Currency, amount, korv::ItemId::None, static_cast<std::int32_t>(currency)};
    }
    static ItemStack Cash(std::int32_t amount) { return Currency(CurrencyType::Cash, amount); }
    static ItemStack Money(std::int32_t amount) { return Currency(CurrencyType::Money, amount); }
    static ItemStack WebTokens(std::int32_t amount) { return Currency(CurrencyType::WebTokens, amount); }
    static ItemStack Experience(std::int32_t amount) { return {StackType::Experience, amount}; }
    static ItemStack TamrowerPoints(std::int32_t amount) { return {StackType::TamrowerPoints, amount}; }
    static ItemStack Energy(EnergyType energy, std::int32_t amount) {
        return {StackType::Energy, amount, korv::ItemId::None, static_cast<std::int32_t>(energy)};
    }
    // A null item gives item id 0.
    static ItemStack Item(const ItemData* item, std::int32_t amount);
    // The table or package is required (ArgumentNullException for null).
    static ItemStack Chest(const DropTable* table, std::int32_t amount);
    static ItemStack Package(const PackageItem* package, std::int32_t amount);
    static ItemStack Fake(const GameItem* item, std::int32_t amount);
    static ItemStack Fake(const GameItemComponent& component, std::int32_t amount);
    // An item gives its id, a component its owner's id and its file id; anything else, null
    // included, fails with NotSupportedException "Only GameItems and GameItemComponents can be
    // ISpecialReward".
    static ItemStack Special(const korv::GameItemOrComponent* reward, std::int32_t amount);
    // The node's owner (the expedition) and the node's file id.
    static ItemStack ExpeditionItem(const GameItemComponent& node, std::int32_t amount);

    // Typed accessors (missing configs give null, never an error) -------------------------------
    // ArgumentException "Not a currency" / "Not an energy" for other types.
    CurrencyType currencyType() const;
    EnergyType energyType() const;
    // ArgumentException "Not a drop table" / "Not a package" for other types.
    std::shared_ptr<DropTable> dropTable() const;
    std::shared_ptr<PackageItem> packageItem() const;
    // The expedition with id itemId and its node with file id index; null when the expedition is
    // missing. ArgumentException "Not an ExpeditionItem" for other types. Defined with the
    // expedition configs (tamrows_configs): only code above them calls it.
    std::shared_ptr<ExpeditionNode> expeditionItemNode() const;
    // The ItemData of Item and ItemChance stacks; null for every other type.
    std::shared_ptr<ItemData> item() const;
    // Not Nothing and amount above 0.
    bool exists() const noexcept { return type != StackType::Nothing && amount > 0; }

    // Value operations ------------------------------------------------------------------------------
    friend constexpr bool operator==(const ItemStack& a, const ItemStack& b) noexcept {
        return a.type == b.type && a.itemId == b.itemId && a.index == b.index;
    }
    bool Equals(const ItemStack& other) const noexcept { return *this == other; }
    bool EqualWithAmount(const ItemStack& other) const noexcept { return *this == other && amount == other.amount; }
    // index ^ ((type * 397 ^ itemId) * 397), wrapping; the amount does not count.
    std::int32_t GetHashCode() const noexcept;
    ItemStack WithAmount(std::int32_t newAmount) const noexcept {
        ItemStack result = *this;
        result.amount = newAmount;
        return result;
    }
    // The stack itself for exactly 1; otherwise amount * m in single precision, rounded up (a
    // result outside the 32-bit range, infinities and NaN give INT32_MIN).
    ItemStack Multiply(float modifier) const noexcept;
    // A package stack becomes its contents times the stack's amount (None when the package is
    // missing); any other stack is returned unchanged.
    ItemStack ExpandPackage() const;
    // This stack, or nothing for a Nothing stack.
    std::vector<ItemStack> AsEnumerable() const;
    // Editor check: an error text, or none when valid.
    std::optional<std::string> Validate() const;
    // Consistency check of admin awards and module validation (see the item stack rules).
    bool Validate2() const;

    // The text form: "-" for Nothing, else "<amount> <type>" and the type's detail. Relation and
    // ExpeditionItem stacks throw NotSupportedException "Stack type <type> cannot be exported".
    std::string ToString() const;

    // The source tag the stack gives to what it causes: "item", its item id and its index. The
    // stack stays a plain four-word value (it is packed as raw words), so it offers the tag's
    // members directly; ItemStackSourceTag presents them as an ISourceTag.
    static std::optional<std::string> sourceType() { return "item"; }
    std::int32_t sourceId() const noexcept { return static_cast<std::int32_t>(itemId); }
    std::int32_t sourceExtra() const noexcept { return index; }

    BOOST_DESCRIBE_CLASS(ItemStack, (), (type, index, amount), (), (itemId))
};

// An item stack as an ISourceTag (a copy of the stack).
class ItemStackSourceTag final : public ISourceTag {
public:
    explicit ItemStackSourceTag(const ItemStack& stack) : stack_(stack) {}
    std::optional<std::string> sourceType() const override { return ItemStack::sourceType(); }
    std::int32_t sourceId() const override { return stack_.sourceId(); }
    std::int32_t sourceExtra() const override { return stack_.sourceExtra(); }

private:
    ItemStack stack_;
};

// The stacks' text form for the configuration tooling and admin awards.
class ItemStackStringConverter final : public korv::StringConverterOf<ItemStack> {
public:
    // ItemStack::ToString.
    std::string To(const ItemStack& value) const override;
    // A text starting with "-" gives None. Otherwise blank-separated "<amount> <type> [detail]":
    // Item, DropTable, Special, Relation, ItemChance and PackageItem take an item key, Energy and
    // Currency their type's name; Nothing, ExpeditionItem and Fake throw NotSupportedException.
    // Missing parts throw IndexOutOfRangeException, bad numbers FormatException, bad names
    // ArgumentException.
    ItemStack From(std::string_view text) const override;
};

// The text of a type name and back (ArgumentException "Requested value '<text>' was not found.").
std::string_view ToString(StackType type);
std::string_view ToString(CurrencyType type);
std::string_view ToString(EnergyType type);

}  // namespace tamrows::configs

template <>
struct std::hash<tamrows::configs::ItemStack> {
    std::size_t operator()(const tamrows::configs::ItemStack& stack) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(stack.GetHashCode()));
    }
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CurrencyType)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::EnergyType)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ItemStack)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::StackType)
