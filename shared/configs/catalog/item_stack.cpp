/*
 * Builds, resolves, checks and converts item stacks. A stack holds plain numbers, not config
 * pointers: the factories pack ids into it, and the accessors test its type and look the id up
 * again at each call. ToString and the converter's From share one text form, though each refuses
 * some kinds that the other takes. The one mutable shared state is the character lookup, which has
 * to be set before Relation stacks can resolve.
 */
#include "shared/configs/catalog/item_stack.h"

#include <atomic>
#include <charconv>
#include <cmath>

#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enum_to_string.hpp>

#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/relation_stacks.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/item_id_extensions.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/profile/special_reward.h"

namespace tamrows::configs {

// The constexpr constructor makes this a compile-time constant, so static initialisers in other
// sources can already read it.
const ItemStack ItemStack::None{};
const std::vector<ItemStack> ItemStack::EmptyArray{};

namespace {

template <class E>
std::string_view NameOf(E value) {
    // A number without a described enumerator gives null here and becomes an empty name, not an
    // error.
    const char* name = boost::describe::enum_to_string(value, nullptr);
    return name ? std::string_view(name) : std::string_view();
}

template <class E>
E ParseName(std::string_view text) {
    E value{};
    // The copy supplies the terminating zero that a string_view lacks. Only exact enumerator names
    // match, so neither "item" nor "3" is read as Item.
    if (!boost::describe::enum_from_string(std::string(text).c_str(), value)) {
        throw korv::ArgumentException("value", "Requested value '" + std::string(text) + "' was not found.");
    }
    return value;
}

std::int32_t ParseInt32(std::string_view text) {
    std::int32_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over first.
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    // The end check rejects trailing characters such as "12x". Values outside 32 bits set the
    // error code and so end in the same FormatException.
    if (first == last || error != std::errc() || end != last) {
        throw korv::FormatException("Input string was not in a correct format.");
    }
    return value;
}

// The parts of a text split at every single blank; empty parts are kept.
std::vector<std::string_view> SplitAtBlanks(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = text.find(' ', start);
        // The parts are views into the caller's text and must not outlive it. "5 Item 0001F00D"
        // gives three parts; a doubled blank adds an empty one, which shifts the later parts by
        // one. An empty text gives one empty part.
        parts.push_back(text.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos) return parts;
        start = blank + 1;
    }
}

std::string_view PartAt(const std::vector<std::string_view>& parts, std::size_t index) {
    if (index >= parts.size()) throw korv::IndexOutOfRangeException();
    return parts[index];
}

korv::ItemId OwnerIdOf(const GameItemComponent& component) { return ToItemId(component.owner); }

}  // namespace

std::string_view ToString(StackType type) { return NameOf(type); }
std::string_view ToString(CurrencyType type) { return NameOf(type); }
std::string_view ToString(EnergyType type) { return NameOf(type); }

ItemStack ItemStack::Item(const ItemData* item, std::int32_t amount) {
    return {StackType::Item, amount, ToItemId(item)};
}

ItemStack ItemStack::Chest(const DropTable* table, std::int32_t amount) {
    if (table == nullptr) throw korv::ArgumentNullException("table");
    return {StackType::DropTable, amount, table->itemId};
}

ItemStack ItemStack::Package(const PackageItem* package, std::int32_t amount) {
    if (package == nullptr) throw korv::ArgumentNullException("p");
    return {StackType::PackageItem, amount, package->itemId};
}

ItemStack ItemStack::Fake(const GameItem* item, std::int32_t amount) { return {StackType::Fake, amount, ToItemId(item)}; }

ItemStack ItemStack::Fake(const GameItemComponent& component, std::int32_t amount) {
    // Owner id and file id together identify the component, as the owner may hold several.
    return {StackType::Fake, amount, OwnerIdOf(component), static_cast<std::int32_t>(component.fileId)};
}

ItemStack ItemStack::Special(const korv::GameItemOrComponent* reward, std::int32_t amount) {
    // dynamic_cast of null gives null, so a null reward falls through both tests to the exception.
    // An item leaves the index at 0, which Validate2 reads as "the item itself".
    if (const auto* item = dynamic_cast<const GameItem*>(reward)) return {StackType::Special, amount, item->itemId};
    if (const auto* component = dynamic_cast<const GameItemComponent*>(reward)) {
        return {StackType::Special, amount, OwnerIdOf(*component), static_cast<std::int32_t>(component->fileId)};
    }
    throw korv::NotSupportedException("Only GameItems and GameItemComponents can be ISpecialReward");
}

ItemStack ItemStack::ExpeditionItem(const GameItemComponent& node, std::int32_t amount) {
    return {StackType::ExpeditionItem, amount, OwnerIdOf(node), static_cast<std::int32_t>(node.fileId)};
}

CurrencyType ItemStack::currencyType() const {
    if (type != StackType::Currency) throw korv::ArgumentException("type", "Not a currency");
    // The cast does not check the range; Validate2 is where the index is held to 0 to 2.
    return static_cast<CurrencyType>(index);
}

EnergyType ItemStack::energyType() const {
    if (type != StackType::Energy) throw korv::ArgumentException("type", "Not an energy");
    return static_cast<EnergyType>(index);
}

std::shared_ptr<DropTable> ItemStack::dropTable() const {
    if (type != StackType::DropTable) throw korv::ArgumentException("type", "Not a drop table");
    // Passing false makes a missing config come back as null instead of an exception.
    return GameData::Get<DropTable>(itemId, false);
}

std::shared_ptr<PackageItem> ItemStack::packageItem() const {
    if (type != StackType::PackageItem) throw korv::ArgumentException("type", "Not a package");
    return GameData::Get<PackageItem>(itemId, false);
}

namespace {
std::atomic<RelationStacks::CharacterLookup> characterLookup{nullptr};
}  // namespace

std::shared_ptr<CharacterRelationsData> RelationStacks::character(const ItemStack& stack) {
    if (stack.type != StackType::Relation) throw korv::ArgumentException("type", "Not a character");
    // The acquire load pairs with the release store in SetCharacterLookup, so a thread that sees
    // the function also sees what was written before it was set. Loading once into a local keeps
    // the null test and the call on the same function.
    const CharacterLookup lookup = characterLookup.load(std::memory_order_acquire);
    // Without a lookup the result is null, which also makes Validate2 reject Relation stacks.
    return lookup ? lookup(stack.ItemId()) : nullptr;
}

void RelationStacks::SetCharacterLookup(CharacterLookup lookup) noexcept { characterLookup.store(lookup, std::memory_order_release); }

std::shared_ptr<ItemData> ItemStack::item() const {
    // Other types give null here rather than an exception, so a caller may ask this of any stack.
    if (type != StackType::Item && type != StackType::ItemChance) return nullptr;
    return GameData::Get<ItemData>(itemId, false);
}

std::int32_t ItemStack::GetHashCode() const noexcept {
    // WrapMul avoids the undefined behaviour of signed overflow. Item (3) with id 5 and index 0: 3
    // * 397 = 1191, 1191 ^ 5 = 1186, 1186 * 397 = 470842. The fields used must stay those that
    // operator== compares, or equal stacks could hash differently.
    const std::int32_t inner = korv::WrapMul(static_cast<std::int32_t>(type), 397) ^ static_cast<std::int32_t>(itemId);
    return index ^ korv::WrapMul(inner, 397);
}

ItemStack ItemStack::Multiply(float modifier) const noexcept {
    // The early return keeps large amounts exact: a float cannot hold 16777217, which would
    // otherwise come back as 16777216.
    if (modifier == 1.0f) return *this;
    const float product = static_cast<float>(amount) * modifier;
    // Rounding goes towards positive infinity: 3 * 1.5 = 4.5 becomes 5, while -3 * 1.5 = -4.5
    // becomes -4.
    return WithAmount(korv::TruncToInt32(std::ceil(static_cast<double>(product))));
}

ItemStack ItemStack::ExpandPackage() const {
    if (type != StackType::PackageItem) return *this;
    const auto package = packageItem();
    // Three packages with contents of 10 give 30. Only one level is opened, so contents that are
    // themselves a package stay one. An amount of 0 gives the contents with amount 0, not None.
    return package ? package->contents.Multiply(static_cast<float>(amount)) : None;
}

std::vector<ItemStack> ItemStack::AsEnumerable() const {
    // The type alone decides, so an Item stack with amount 0 is still listed.
    return type == StackType::Nothing ? std::vector<ItemStack>{} : std::vector<ItemStack>{*this};
}

std::optional<std::string> ItemStack::Validate() const {
    if (amount == 0 && type != StackType::Nothing) return "Item stack should not have amount 0, use Nothing instead";
    // Only the id's presence is tested; whether it resolves to a config is left to Validate2.
    if (amount != 0 && itemId == korv::ItemId::None &&
        (type == StackType::Item || type == StackType::DropTable || type == StackType::Special ||
         type == StackType::ItemChance || type == StackType::PackageItem)) {
        return "ItemId not set";
    }
    return std::nullopt;
}

bool ItemStack::Validate2() const {
    // With amount 0 only an empty stack passes, whatever its index. Negative amounts go on to the
    // checks by type.
    if (amount == 0) return type == StackType::Nothing && itemId == korv::ItemId::None;
    switch (type) {
        // The bounds repeat the enumerators of CurrencyType, and the next line those of
        // EnergyType, so a new enumerator needs its bound raised here.
        case StackType::Currency: return index >= 0 && index <= 2 && itemId == korv::ItemId::None;
        case StackType::Energy: return index >= 0 && index <= 1 && itemId == korv::ItemId::None;
        case StackType::Item:
        case StackType::ItemChance: return item() != nullptr;
        case StackType::DropTable: return GameData::Get<DropTable>(itemId, false) != nullptr;
        case StackType::PackageItem: return GameData::Get<PackageItem>(itemId, false) != nullptr;
        case StackType::Relation: return RelationStacks::character(*this) != nullptr;
        // Valid only when the item (index 0) or its component resolves and is a special reward.
        case StackType::Special: {
            if (index == 0) return dynamic_cast<const ISpecialReward*>(GameData::Get<GameItem>(itemId, false).get()) != nullptr;
            // The component key has the index in its upper 32 bits and the item id in its lower:
            // index 2 with id 0001F00D gives 0x000000020001F00D. Going through uint32_t keeps an
            // id with its top bit set from overwriting the upper half with ones.
            const auto component = GameItemComponent::Unpack(static_cast<std::int64_t>(
                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(index)) << 32) | static_cast<std::uint32_t>(itemId)));
            return dynamic_cast<const ISpecialReward*>(component.get()) != nullptr;
        }
        default: return itemId == korv::ItemId::None;
    }
}

std::string ItemStack::ToString() const {
    if (type == StackType::Nothing) return "-";
    // The qualifier is needed because the member ToString hides the namespace functions of that
    // name. A full text looks like "100 Currency Money".
    std::string text = std::to_string(amount) + " " + std::string(configs::ToString(type));
    switch (type) {
        case StackType::Item:
        case StackType::DropTable:
        case StackType::Special:
        case StackType::ItemChance:
        case StackType::PackageItem:
        case StackType::Fake: return text + " " + korv::ItemIdExtensions::ToKeyString(itemId);
        case StackType::Energy: return text + " " + std::string(configs::ToString(static_cast<EnergyType>(index)));
        case StackType::Currency: return text + " " + std::string(configs::ToString(static_cast<CurrencyType>(index)));
        case StackType::Relation:
        case StackType::ExpeditionItem:
            throw korv::NotSupportedException("Stack type " + std::string(configs::ToString(type)) + " cannot be exported");
        default: return text;
    }
}

std::string ItemStackStringConverter::To(const ItemStack& value) const { return value.ToString(); }

ItemStack ItemStackStringConverter::From(std::string_view text) const {
    // Tested before splitting, since "-" alone has no second part and would fail in PartAt.
    if (!text.empty() && text.front() == '-') return ItemStack::None;
    const std::vector<std::string_view> parts = SplitAtBlanks(text);
    // The type is read before the amount, so a text with both wrong reports the type.
    const auto type = ParseName<StackType>(PartAt(parts, 1));
    const std::int32_t amount = ParseInt32(PartAt(parts, 0));
    switch (type) {
        case StackType::Item:
        case StackType::DropTable:
        case StackType::Special:
        case StackType::Relation:
        case StackType::ItemChance:
        // Relation is accepted here although ToString refuses to write it. Parts after the third
        // are ignored.
        case StackType::PackageItem: return {type, amount, korv::ItemIdExtensions::ToItemId(PartAt(parts, 2))};
        case StackType::Experience:
        case StackType::TamrowerPoints: return {type, amount};
        case StackType::Energy:
            return {type, amount, korv::ItemId::None, static_cast<std::int32_t>(ParseName<EnergyType>(PartAt(parts, 2)))};
        case StackType::Currency:
            // "100 Currency Money" gives amount 100 and index 1, with no item id.
            return {type, amount, korv::ItemId::None, static_cast<std::int32_t>(ParseName<CurrencyType>(PartAt(parts, 2)))};
        default: throw korv::NotSupportedException("Specified method is not supported.");
    }
}

}  // namespace tamrows::configs
