#pragma once

#include <memory>
#include <vector>

#include "shared/configs/catalog/item_stack.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

// Whether an energy type other than Normal is of use to the player now. The expedition module
// implements it (a running expedition uses that energy type) and installs it at start-up.
// Read-only; the profile's thread.
class IExpeditionEnergyUse {
public:
    virtual ~IExpeditionEnergyUse() = default;
    // True when the current player has a use for energy of the type.
    virtual bool IsEnergyTypeUseful(EnergyType type) const = 0;

    // Whether energy of the type is useful: Normal always; another type only as the installed
    // expedition module says, and never without one.
    static bool IsUseful(EnergyType type);
    // Installs (or, with null, removes) the expedition module's answer. Start-up thread.
    static void Install(std::shared_ptr<const IExpeditionEnergyUse> use) noexcept;
};

// The icon of the energy settings for the type (GlobalConfigs::energyTypes, read through the
// installed balance); null when the type has no settings. InvalidOperationException when no
// balance is installed.
std::shared_ptr<Icon> GetIcon(EnergyType type);

// The stacks with every Energy stack of a type other than Normal that is of no use now
// (IExpeditionEnergyUse::IsUseful) turned into Normal energy of the same amount; the input is not
// changed, and equals the result when nothing is turned.
std::vector<ItemStack> ConvertSpecialEnergyToRegularWhenNoExpeditionsActive(const std::vector<ItemStack>& stacks);

}  // namespace tamrows::configs
