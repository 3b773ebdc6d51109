/*
 * Sorts item stacks into display categories and looks up each category's drop settings.
 * GetCategoryType is static and needs no loaded asset; GetCategory uses its result as an index
 * into the authored list. InstallRewardCategories connects this lookup to the reward spawner, so
 * the spawner needs no knowledge of the asset.
 */
#include "client/visuals/content/game_feel_parameters.h"

#include "shared/economy/item_stack_extensions.h"
#include "shared/runtime/game_item_base.h"

namespace tamrows::client {

ItemStackCategory GameFeelParameters::GetCategoryType(const configs::ItemStack& stack) {
    using configs::StackType;
    switch (stack.type) {
        case StackType::Currency:
            if (stack.index == static_cast<std::int32_t>(configs::CurrencyType::Money)) return ItemStackCategory::Money;
            if (stack.index == static_cast<std::int32_t>(configs::CurrencyType::Cash)) return ItemStackCategory::Cash;
            return ItemStackCategory::Other;
        case StackType::Experience: return ItemStackCategory::Experience;
        case StackType::Item:
        case StackType::ExpeditionItem:
        case StackType::PackageItem: return ItemStackCategory::Item;
        case StackType::Energy: return ItemStackCategory::Energy;
        case StackType::Special: {
            // Special and fake stacks carry no category of their own: the object behind the stack
            // is asked, and Other is used when there is none.
            const std::shared_ptr<ISpecialReward> reward = ItemStackExtensions::GetSpecialReward(stack);
            return reward ? reward->itemStackCategory() : ItemStackCategory::Other;
        }
        case StackType::Fake: {
            const std::shared_ptr<korv::GameItemOrComponent> fake = ItemStackExtensions::GetTargetGameItem(stack);
            // dynamic_cast gives null for a null pointer as well, so a missing item and one that
            // isn't an IFakeIcon both end as Other.
            const auto* icon = dynamic_cast<const IFakeIcon*>(fake.get());
            return icon != nullptr ? icon->itemStackCategory() : ItemStackCategory::Other;
        }
        default: return ItemStackCategory::Other;
    }
}

const ItemCategoryParameters& GameFeelParameters::GetCategory(const configs::ItemStack& stack) const {
    // Must come before the lookup, whose fallback calls front(), which is undefined on an empty
    // vector.
    if (itemDropCategories.empty()) return ItemCategoryParameters::Empty;
    const auto index = static_cast<std::size_t>(GetCategoryType(stack));
    // The enum's value is the position in the list, so reordering either one alone would mix up
    // the settings. With three entries, category 5 gets the first.
    return index < itemDropCategories.size() ? itemDropCategories[index] : itemDropCategories.front();
}

void GameFeelParameters::InstallRewardCategories() {
    // Replaces the function the spawner holds. The asset is looked up at each call, so this can be
    // installed before anything is loaded.
    RewardSpawner::GetCategory() = [](const configs::ItemStack& stack) -> const ItemCategoryParameters& {
        std::shared_ptr<GameFeelParameters> parameters;
        try {
            parameters = Instance();
        } catch (const std::exception&) {
            // No singletons catalogue yet.
        }
        // The parameters outlive the call: the catalogue holds the asset while it is loaded.
        return parameters ? parameters->GetCategory(stack) : ItemCategoryParameters::Empty;
    };
}

}  // namespace tamrows::client
