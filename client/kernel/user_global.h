#pragma once

#include <cstdint>
#include <span>

#include "client/kernel/shortage_screens.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey_collections.h"
#include "shared/localization/lstring.h"
#include "shared/profile/source_tag.h"

namespace tamrows::client {

// The keyed collections GetDescription reads for currency and energy stacks. By default both point
// at collections of the kernel, created empty, that make a generated key per enumeration value on
// first use (placeholder: the value's name) and are named by no start-up pass. The guidance-hint
// layer, which owns these texts and their key names, points both at its own collections when it
// registers. Each pointer stays valid for as long as it is installed; main thread only.
struct StackDescriptionKeys {
    korv::localization::LkeyCollection<configs::CurrencyType>* currency = nullptr;
    korv::localization::LkeyCollection<configs::EnergyType>* energy = nullptr;
};

// The player's counts as the client shows and checks them, and the shortage flows before a
// spend. Main thread only; needs a current profile with an Inventory module.
class UserGlobal {
public:
    // How much of the stack's kind the player has: with useFakes the displayed amount (less what
    // reservations hold back), else the inventory count. Expedition items always count their
    // current number.
    static std::int32_t InventoryCount(const configs::ItemStack& stack, bool useFakes);
    // The same for one unit of the item.
    static std::int32_t InventoryCount(const configs::ItemData& item, bool useFakes);
    // total = the sum of the amounts; inventory = the sum of min(count, amount), without reservations.
    static void InventoryCount(std::span<const configs::ItemStack> stacks, std::int32_t& total, std::int32_t& inventory);
    // InventoryCount(stack, useFakes) reaches the stack's amount.
    static bool Enough(const configs::ItemStack& stack, bool useFakes);
    // Every stack is Enough without reservations (stops at the first that is not); none: true.
    static bool Enough(const std::vector<configs::ItemStack>* stacks);
    static bool Enough(std::span<const configs::ItemStack> stacks);
    // False as soon as a stack is short and its missing part has no cash price.
    static bool EnoughOrPurchasable(std::span<const configs::ItemStack> stacks);

    // The collections of currency and energy descriptions (user_global_description.cpp); replace
    // the members to install others.
    static StackDescriptionKeys& DescriptionKeys();
    // What the stack is, in words, by its type: a currency's or an energy's entry of
    // DescriptionKeys (none when that collection is unset); an item's description (none for a
    // missing item); a special reward's resource description (none without the reward); an
    // expedition item's description from its producing node when that key is not empty, else
    // ItemStackExtensions::ExpeditionItemDefaultDescription (none without a producing node); the
    // stack's name (ItemStackExtensions::GetName) for every other type. Main thread; reads the
    // loaded configuration.
    static korv::localization::LStringPtr GetDescription(const configs::ItemStack& stack);

    // The shortage flows (user_global_shortage.cpp): each answers true when everything is now
    // available and the caller may send its spending request. They reserve nothing and send no
    // request; buying happens inside the screens they open.

    // The screens the flows open; replace members to install them.
    static ShortageScreens& Screens();
    // EnsureEnough over one stack.
    static korv::Task<bool> EnsureEnough(const configs::ItemStack& stack, const ISourceTag* source, bool showHelp);
    // Walks the stacks and covers a shortage: cash through EnsureEnoughCash, energy alone through
    // EnsureEnoughEnergy, any other purchasable mix through ConfirmSpend; a stack that cannot be
    // bought answers false (with help when asked). False at once while a ConfirmSpend of this
    // initialisation is open; while the screen is locked logs "EnsureEnough was called when the
    // screen was locked!" and answers false wherever a screen would open.
    static korv::Task<bool> EnsureEnough(const std::vector<configs::ItemStack>* stacks, const ISourceTag* source, bool showHelp);
    // The buy-the-missing popup for every stack that is not cash, then EnsureEnoughCash for the cash;
    // marks the flow open meanwhile.
    static korv::Task<bool> ConfirmSpend(std::vector<configs::ItemStack> stacks, const ISourceTag* source);
    // The bank when the player's cash is short, then the confirmation when the profile asks for
    // it, then the purchase sound when asked; true when the cash is there and confirmed.
    static korv::Task<bool> EnsureEnoughCash(const ISourceTag* source, std::int32_t cash, bool playSound);
    // The energy-for-cash offer, else the energy bank; true when the energy now reaches the amount.
    static korv::Task<bool> EnsureEnoughEnergy(configs::EnergyType type, std::int32_t amount, const ISourceTag* source);
    // Opens the bank; completes when it closes.
    static korv::Task<void> ShowBank(const ISourceTag* source);

    // The initialisation id of an open ConfirmSpend, else 0.
    static inline int EnsureEnoughInProgress = 0;
};

}  // namespace tamrows::client
