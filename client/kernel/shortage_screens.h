#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/profile/source_tag.h"

namespace tamrows::client {

// What the shortage flows open: screens and sounds of the GUI and commerce subsystems, installed
// by them at start-up. Every member has a neutral default (nothing is locked, screens answer
// false and close at once, nothing plays), so the kernel runs without them. Main thread only.
struct ShortageScreens {
    // The screen controller is locked.
    std::function<bool()> screenLocked = [] { return false; };
    // Opens the bank with the source; completes when it closes.
    std::function<korv::Task<void>(const ISourceTag*)> showBank = [](const ISourceTag*) { return korv::Task<void>::Completed(); };
    // Opens the bank with an item as source (not awaited).
    std::function<void(const configs::ItemData&)> showBankForItem = [](const configs::ItemData&) {};
    // Shows the "not enough ingredients" help message with the warning header (not awaited).
    std::function<void()> showNotEnoughIngredients = [] {};
    // The popup that offers to buy the missing items: true when bought or nothing is missing.
    std::function<korv::Task<bool>(const ISourceTag*, const std::vector<configs::ItemStack>&)> showNotEnoughResources =
        [](const ISourceTag*, const std::vector<configs::ItemStack>&) { return korv::Task<bool>::FromResult(false); };
    // The cash confirmation screen for an amount; its answer.
    std::function<korv::Task<bool>(std::int32_t)> confirmCash = [](std::int32_t) { return korv::Task<bool>::FromResult(false); };
    // The energy-for-cash offer when its test applies, else false.
    std::function<korv::Task<bool>()> energyForCash = [] { return korv::Task<bool>::FromResult(false); };
    // The energy bank for the type; completes when it closes.
    std::function<korv::Task<void>(configs::EnergyType, const ISourceTag*)> showEnergyBank =
        [](configs::EnergyType, const ISourceTag*) { return korv::Task<void>::Completed(); };
    // The cash purchase sound.
    std::function<void()> playCashPurchase = [] {};
    // The profile asks for a confirmation before cash is spent; by default the ProfileExtra flag.
    std::function<bool()> cashSpendConfirmEnabled;
};

}  // namespace tamrows::client
