/*
 * Answers questions about item stacks without changing them: which config a stack points to, what
 * icon and name to show, and how lists sum or scale. Config lookups take the stack's item id, and
 * a non-zero index can select a component inside a container config. Icons and names are chosen by
 * stack type, drawing on the config, the installed economy balance, fixed global keys or, for
 * expedition items, the handler registered with Inventory. The lookup flag matters throughout:
 * false gives null for a missing config, true throws.
 */
#include "shared/economy/item_stack_extensions.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/economy/economy_balance.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/profile/special_reward.h"

namespace tamrows {

using configs::ItemStack;
using configs::StackType;

namespace {

// The component of a container config with that index, or null.
std::shared_ptr<korv::GameItemOrComponent> ComponentOf(const std::shared_ptr<configs::GameItem>& config, std::int32_t index) {
    // A null config or one that is not a container casts to null, so callers need not test for
    // either first.
    const auto container = std::dynamic_pointer_cast<configs::GameItemContainer<>>(config);
    return container ? container->GetRaw(static_cast<korv::FileId>(index)) : nullptr;
}

}  // namespace

korv::localization::StaticKeyClass ItemStackExtensions::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "ItemStackExtensions";
    // The quoted field name becomes part of the localization key, so renaming it changes the key
    // that is looked up.
    type.fields = {korv::localization::StaticKeyField::Key("ExpeditionItemDefaultDescription", ExpeditionItemDefaultDescription)};
    return type;
}

ItemStack ItemStackExtensions::GetMainStack(std::span<const ItemStack> stacks) {
    if (stacks.empty()) return ItemStack::None;
    for (const ItemStack& stack : stacks) {
        // An id wins over position: a stack with an id in second place is chosen over a first
        // stack without one.
        if (stack.ItemId() != korv::ItemId::None) return stack;
    }
    return stacks.front();
}

std::shared_ptr<configs::ItemData> ItemStackExtensions::GetItem(std::span<const ItemStack> stacks) {
    for (const ItemStack& stack : stacks) {
        if (stack.type == StackType::Item) return stack.item();
    }
    return nullptr;
}

bool ItemStackExtensions::Validate(std::span<const ItemStack> stacks) {
    for (const ItemStack& stack : stacks) {
        // The stack's own Validate has the opposite sense, returning something truthy when there
        // is an error. An empty list passes as valid.
        if (stack == ItemStack::None || stack.Validate()) return false;
    }
    return true;
}

std::shared_ptr<korv::GameItemOrComponent> ItemStackExtensions::GetTargetGameItem(const ItemStack& stack) {
    std::shared_ptr<configs::GameItem> config = configs::GameData::Get<configs::GameItem>(stack.ItemId(), false);
    // Index 0 means the config itself. Any other index must name a component, with no fallback to
    // the config when it does not.
    if (!config || stack.index == 0) return config;
    return ComponentOf(config, stack.index);
}

std::shared_ptr<ISpecialReward> ItemStackExtensions::GetSpecialReward(const ItemStack& stack) {
    if (stack.type != StackType::Special) return nullptr;
    return std::dynamic_pointer_cast<ISpecialReward>(GetTargetGameItem(stack));
}

std::shared_ptr<korv::GameItemOrComponent> ItemStackExtensions::GetFakeObject(const ItemStack& stack) {
    std::shared_ptr<configs::GameItem> config = configs::GameData::Get<configs::GameItem>(stack.ItemId(), true);
    if (stack.index > 0) {
        if (auto component = ComponentOf(config, stack.index)) return component;
        // For index 2, a container holding component 2 yields that component, a container without
        // it yields null, and a config that is no container is returned itself.
        if (std::dynamic_pointer_cast<configs::GameItemContainer<>>(config)) return nullptr;
    }
    return config;
}

std::shared_ptr<Icon> ItemStackExtensions::GetIcon(const ItemStack& stack) {
    switch (stack.type) {
        case StackType::Currency:
            return IEconomyBalance::Current().GetCurrencyIcon(stack.currencyType());
        case StackType::Experience:
            return IEconomyBalance::Current().experienceIcon();
        case StackType::TamrowerPoints:
            return IEconomyBalance::Current().tamrowerPointsIcon();
        case StackType::Energy: {
            const IEnergyTypeConfig* energy = IEconomyBalance::Current().GetEnergyType(stack.energyType());
            // An energy type the balance does not know has no icon, rather than being an error.
            return energy ? energy->icon() : nullptr;
        }
        case StackType::Item:
        case StackType::DropTable:
        case StackType::Relation:
        case StackType::ItemChance:
        case StackType::PackageItem: {
            // A missing config gives a null icon here, while GetName throws for the same stack.
            const auto config = configs::GameData::Get<configs::GameItem>(stack.ItemId(), false);
            return config ? config->icon : nullptr;
        }
        case StackType::Special: {
            const auto reward = GetSpecialReward(stack);
            return reward ? reward->resourceIcon() : nullptr;
        }
        case StackType::Fake: {
            const auto config = configs::GameData::Get<configs::GameItem>(stack.ItemId(), true);
            if (stack.index > 0) {
                // The component is asked first, for a fake icon and then for a special reward's
                // icon. If it is absent or offers neither, the config's own icon is used, even for
                // a container, where GetFakeObject would return null.
                if (const auto component = ComponentOf(config, stack.index)) {
                    if (const auto* fake = dynamic_cast<const IFakeIcon*>(component.get())) return fake->fakeIcon();
                    if (const auto* reward = dynamic_cast<const ISpecialReward*>(component.get())) return reward->resourceIcon();
                }
            }
            if (const auto* fake = dynamic_cast<const IFakeIcon*>(config.get())) return fake->fakeIcon();
            return config->icon;
        }
        case StackType::ExpeditionItem: {
            // Only this kind asks its handler for an icon; Relation uses its config and
            // TamrowerPoints the balance. No handler, or one keeping the default GetIcon, gives
            // null.
            const IInventoryStackHandler* handler = Inventory::GetStackHandler(stack.type);
            return handler ? handler->GetIcon(stack) : nullptr;
        }
        default:
            return nullptr;
    }
}

korv::localization::Lkey<> ItemStackExtensions::GetName(const ItemStack& stack) {
    switch (stack.type) {
        case StackType::Currency:
            return GlobalKeys::Currency.GetKey(stack.currencyType());
        case StackType::Experience:
            return GlobalKeys::Experience;
        case StackType::Item:
        case StackType::DropTable:
        case StackType::Relation:
        case StackType::ItemChance:
        case StackType::PackageItem:
        case StackType::Fake:
            // The lookup must throw on a missing config, because the result is dereferenced at
            // once.
            return configs::GameData::Get<configs::GameItem>(stack.ItemId(), true)->caption;
        case StackType::Special: {
            const auto reward = GetSpecialReward(stack);
            // A stack whose target is not a special reward gets an empty key, not
            // GlobalKeys::Unknown, which is left for types without a case here.
            return reward ? reward->resourceName() : korv::localization::Lkey<>();
        }
        case StackType::Energy:
            // Every energy type other than Normal shares the one AltEnergy name.
            return stack.energyType() == configs::EnergyType::Normal ? GlobalKeys::Energy : GlobalKeys::AltEnergy;
        case StackType::ExpeditionItem: {
            // The expedition configs sit above this layer; their handler names their items.
            const IInventoryStackHandler* handler = Inventory::GetStackHandler(stack.type);
            auto name = handler ? handler->GetName(stack) : std::nullopt;
            return name ? *name : korv::localization::Lkey<>();
        }
        case StackType::TamrowerPoints:
            return GlobalKeys::TamrowerPoints;
        default:
            return GlobalKeys::Unknown;
    }
}

std::int32_t ItemStackExtensions::Amount(std::span<const ItemStack> list, const ItemStack& reference) {
    std::int32_t sum = 0;
    for (const ItemStack& stack : list) {
        // Equality ignores amounts, so the reference's own amount plays no part: for A x2, B x5
        // and A x3 with reference A x1, the sum is 5.
        if (stack == reference) sum = korv::WrapAdd(sum, stack.amount);
    }
    return sum;
}

ItemStack ItemStackExtensions::AmountStack(std::span<const ItemStack> list, const ItemStack& reference) {
    // The reference's amount is replaced, not added to; when nothing matches, the result is the
    // reference with amount 0.
    return reference.WithAmount(Amount(list, reference));
}

std::vector<ItemStack> ItemStackExtensions::Multiply(std::span<const ItemStack> list, float count) {
    std::vector<ItemStack> result;
    result.reserve(list.size());
    // Each stack is scaled on its own, without merging equal ones, so the result keeps the length
    // and order of the input.
    for (const ItemStack& stack : list) result.push_back(stack.Multiply(count));
    return result;
}

}  // namespace tamrows
