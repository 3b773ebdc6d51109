/*
 * Decides whether special energy is of use now and replaces the useless kind with Normal energy.
 * The answer comes from one installed object shared by the static functions; until it is
 * installed, every type but Normal counts as useless.
 */
#include "shared/configs/catalog/core/energy_stacks.h"

#include "shared/economy/economy_balance.h"

namespace tamrows::configs {

namespace {

// A function-local static is built on first use, so installing does not depend on the
// initialization order of other sources.
std::shared_ptr<const IExpeditionEnergyUse>& InstalledUse() {
    static std::shared_ptr<const IExpeditionEnergyUse> use;
    return use;
}

}  // namespace

bool IExpeditionEnergyUse::IsUseful(EnergyType type) {
    if (type == EnergyType::Normal) return true;
    const auto& use = InstalledUse();
    return use && use->IsEnergyTypeUseful(type);
}

void IExpeditionEnergyUse::Install(std::shared_ptr<const IExpeditionEnergyUse> use) noexcept { InstalledUse() = std::move(use); }

std::shared_ptr<Icon> GetIcon(EnergyType type) {
    // Through the installed balance: a disposed configuration has removed it.
    const IEnergyTypeConfig* energy = IEconomyBalance::Current().GetEnergyType(type);
    return energy ? energy->icon() : nullptr;
}

std::vector<ItemStack> ConvertSpecialEnergyToRegularWhenNoExpeditionsActive(const std::vector<ItemStack>& stacks) {
    std::vector<ItemStack> result = stacks;
    for (ItemStack& stack : result) {
        if (stack.type != StackType::Energy || stack.index == static_cast<std::int32_t>(EnergyType::Normal)) continue;
        if (!IExpeditionEnergyUse::IsUseful(static_cast<EnergyType>(stack.index))) {
            // Replaced in place, without merging: Normal 10 and a useless 5 become two Normal
            // stacks, 10 and 5.
            stack = ItemStack::Energy(EnergyType::Normal, stack.amount);
        }
    }
    return result;
}

}  // namespace tamrows::configs
