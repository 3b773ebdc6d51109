#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "shared/configs/catalog/item_stack.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/icon.h"

namespace korv {
class GameItemOrComponent;
}

namespace tamrows {

class ISpecialReward;

// The shared-logic helpers around item stacks: finding a stack's target config, its special reward,
// icon and display name, summing and multiplying lists. Read-only over the loaded configuration.
class ItemStackExtensions {
public:
    // The default description of expedition items.
    static inline korv::localization::Lkey<> ExpeditionItemDefaultDescription = "Можно получить из сюжетного задания";
    // The class as the static key pass sees it: no prefix attribute, so its key is
    // "Misc.ItemStackExtensions." + field name.
    static korv::localization::StaticKeyClass KeyClass();

    // The first stack whose item id is not None, else the first stack; None for an empty list.
    static configs::ItemStack GetMainStack(std::span<const configs::ItemStack> stacks);
    // The ItemData of the first Item stack, or null.
    static std::shared_ptr<configs::ItemData> GetItem(std::span<const configs::ItemStack> stacks);
    // No stack equals ItemStack::None and every stack's own Validate reports no error.
    static bool Validate(std::span<const configs::ItemStack> stacks);
    // The config with the stack's id (null when missing); with a non-zero index, that component of
    // the config when it is a component container, else null.
    static std::shared_ptr<korv::GameItemOrComponent> GetTargetGameItem(const configs::ItemStack& stack);
    // The target of a Special stack as a special reward; null otherwise.
    static std::shared_ptr<ISpecialReward> GetSpecialReward(const configs::ItemStack& stack);
    // The config with the stack's id (GameDataException when missing); with an index above 0 and a
    // component container, that component instead.
    static std::shared_ptr<korv::GameItemOrComponent> GetFakeObject(const configs::ItemStack& stack);
    // The stack's icon: the installed balance's currency, experience and energy-type icons for
    // Currency, Experience and Energy (InvalidOperationException when no balance is installed); the
    // config's icon for Item, DropTable, Relation, ItemChance and PackageItem, the special reward's
    // for Special, the fake icon rule for Fake; null for every other kind.
    static std::shared_ptr<Icon> GetIcon(const configs::ItemStack& stack);
    // The stack's display name key by type (GlobalKeys for currencies, experience, energies and
    // points; the config's caption for configs; Unknown otherwise).
    static korv::localization::Lkey<> GetName(const configs::ItemStack& stack);
    // The summed amount of the stacks equal to the reference.
    static std::int32_t Amount(std::span<const configs::ItemStack> list, const configs::ItemStack& reference);
    static configs::ItemStack AmountStack(std::span<const configs::ItemStack> list, const configs::ItemStack& reference);
    // Every stack's Multiply(count).
    static std::vector<configs::ItemStack> Multiply(std::span<const configs::ItemStack> list, float count);
};

}  // namespace tamrows
