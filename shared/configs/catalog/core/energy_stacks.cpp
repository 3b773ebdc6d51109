#include "shared/configs/catalog/core/energy_stacks.h"

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::configs {

namespace {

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
    const GlobalConfigs* global = GlobalConfigs::Instance();
    if (!global) throw korv::InvalidOperationException("The global configs are not loaded");
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(type));
    return index < global->energyTypes.size() ? global->energyTypes[index].icon : nullptr;
}

std::vector<ItemStack> ConvertSpecialEnergyToRegularWhenNoExpeditionsActive(const std::vector<ItemStack>& stacks) {
    std::vector<ItemStack> result = stacks;
    for (ItemStack& stack : result) {
        if (stack.type != StackType::Energy || stack.index == static_cast<std::int32_t>(EnergyType::Normal)) continue;
        if (!IExpeditionEnergyUse::IsUseful(static_cast<EnergyType>(stack.index))) {
            stack = ItemStack::Energy(EnergyType::Normal, stack.amount);
        }
    }
    return result;
}

}  // namespace tamrows::configs
