/*
 * Decides whether the player can pay for a list of stacks and, if not, leads through the screens
 * that may fill the gap. EnsureEnough sorts the list into cash, energy and other shortages without
 * waiting, then hands over to EnsureEnoughCash, EnsureEnoughEnergy or ConfirmSpend, which wait for
 * the screens. The screens are reached through the replaceable callbacks in Screens(). A true
 * result means the spend may go ahead.
 */
#include <optional>

#include "client/kernel/user_global.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/shared_initialization.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"
#include "shared/profile/profile_extra.h"

namespace tamrows::client {

using configs::CurrencyType;
using configs::ItemStack;
using configs::StackType;

namespace {

bool IsCash(const ItemStack& stack) { return stack.type == StackType::Currency && stack.currencyType() == CurrencyType::Cash; }

bool CashSpendConfirmEnabled() {
    // An installed callback takes precedence over the profile's flag. Without one, the module's
    // existence is tested before its instance is read, and a missing module means no confirmation.
    if (const auto& installed = UserGlobal::Screens().cashSpendConfirmEnabled) return installed();
    if (!korv::ModuleBase::ModuleExists(korv::Module<ProfileExtra>::StaticName())) return false;
    return ProfileExtra::InstanceReadonly().HasFlag(ProfileFlag::CashSpendConfirmEnabled);
}

// Resets the open-flow mark however ConfirmSpend ends.
struct InProgressMark {
    // Stores the current initialization id instead of a plain yes, so a mark left by a flow that
    // never ended stops matching once the id changes.
    InProgressMark() { UserGlobal::EnsureEnoughInProgress = korv::SharedInitialization::initId(); }
    ~InProgressMark() { UserGlobal::EnsureEnoughInProgress = 0; }
    InProgressMark(const InProgressMark&) = delete;
    InProgressMark& operator=(const InProgressMark&) = delete;
};

}  // namespace

ShortageScreens& UserGlobal::Screens() {
    static ShortageScreens screens;
    return screens;
}

korv::Task<bool> UserGlobal::EnsureEnough(const ItemStack& stack, const ISourceTag* source, bool showHelp) {
    // This local list may die when the call returns, because the overload below reads it before
    // returning and ConfirmSpend takes its own copy. If that overload became a coroutine reading
    // the list after a wait, its pointer would dangle.
    const std::vector<ItemStack> one{stack};
    return EnsureEnough(&one, source, showHelp);
}

korv::Task<bool> UserGlobal::EnsureEnough(const std::vector<ItemStack>* stacks, const ISourceTag* source, bool showHelp) {
    if (!stacks || stacks->empty()) return korv::Task<bool>::FromResult(true);
    // Refuses a new request while ConfirmSpend is open, which is the only flow that sets the mark.
    // ConfirmSpend itself goes on to EnsureEnoughCash, not to this method, so it doesn't block
    // itself.
    if (EnsureEnoughInProgress == korv::SharedInitialization::initId()) return korv::Task<bool>::FromResult(false);
    const bool locked = Screens().screenLocked();
    // A locked screen doesn't end the call here: a fully covered list without cash still gives
    // true, and the later checks refuse whatever needs a purchase flow.
    if (locked) korv::Logger::Current().LogError("EnsureEnough was called when the screen was locked!");

    enum class Kind { Nothing, Energy, Purchase };
    std::int64_t cash = 0;
    Kind kind = Kind::Nothing;
    configs::EnergyType energyType{};
    std::int32_t energyAmount = 0;
    for (const ItemStack& stack : *stacks) {
        const std::int32_t count = InventoryCount(stack, false);
        if (IsCash(stack)) {
            // Cash is only added up here; EnsureEnoughCash compares the total with the balance.
            cash += stack.amount;
            continue;
        }
        if (count >= stack.amount) continue;
        // Prices the missing part only: with 10 needed and 4 owned, the cost of 6 is asked for. A
        // cost of 0 means cash can't fill the gap, so the whole request fails below even if
        // earlier shortages could be bought.
        if (SharedUtils::GetCashCost(stack.WithAmount(stack.amount - count)) != 0) {
            // The energy flow serves a single shortage. A second one of whatever type, before or
            // after the energy, turns the request into a general purchase.
            if (kind == Kind::Nothing && stack.type == StackType::Energy) {
                kind = Kind::Energy;
                energyType = stack.energyType();
                // The full amount is kept, not the missing part, because EnsureEnoughEnergy
                // compares it with the total count.
                energyAmount = stack.amount;
            } else {
                kind = Kind::Purchase;
            }
            continue;
        }
        if (showHelp) {
            const std::shared_ptr<configs::ItemData> item = stack.type == StackType::Item ? stack.item() : nullptr;
            if (item && item->extraSource == configs::ItemData::ExtraSource::Bank) {
                Screens().showBankForItem(*item);
            } else {
                Screens().showNotEnoughIngredients();
            }
        }
        return korv::Task<bool>::FromResult(false);
    }

    if (cash >= 1) {
        if (locked) return korv::Task<bool>::FromResult(false);
        if (kind == Kind::Nothing) return EnsureEnoughCash(source, static_cast<std::int32_t>(cash), true);
        // Cash together with another shortage takes this path, even if that shortage is energy
        // alone: 5 cash plus missing energy goes to ConfirmSpend, not to the energy flow.
        return ConfirmSpend(*stacks, source);
    }
    if (kind == Kind::Nothing) return korv::Task<bool>::FromResult(true);
    if (locked) return korv::Task<bool>::FromResult(false);
    if (kind == Kind::Energy) return EnsureEnoughEnergy(energyType, energyAmount, source);
    return ConfirmSpend(*stacks, source);
}

// The list is taken by value because the coroutine outlives its caller's call. The source stays a
// plain pointer and must remain valid until the task ends.
korv::Task<bool> UserGlobal::ConfirmSpend(std::vector<ItemStack> stacks, const ISourceTag* source) {
    std::int32_t cash = 0;
    std::vector<ItemStack> others;
    for (const ItemStack& stack : stacks) {
        if (IsCash(stack)) {
            cash += stack.amount;
        } else {
            others.push_back(stack);
        }
    }
    // Lives in the coroutine's frame, so it spans the waits below and is cleared on a normal
    // return as well as on an exception.
    const InProgressMark mark;
    // Each await stands alone in its statement: awaits inside && and the conditional operator are
    // miscompiled by the compiler in use.
    if (!others.empty()) {
        const bool bought = co_await Screens().showNotEnoughResources(source, others);
        if (!bought) co_return false;
    }
    if (cash != 0) {
        // Runs after the purchase screen, so the cash is compared with the balance as it stands
        // then.
        const bool covered = co_await EnsureEnoughCash(source, cash, true);
        co_return covered;
    }
    co_return true;
}

korv::Task<bool> UserGlobal::EnsureEnoughCash(const ISourceTag* source, std::int32_t cash, bool playSound) {
    if (cash < 1) co_return true;
    if (Inventory::InstanceReadonly().cash() < cash) co_await ShowBank(source);
    // ShowBank reports no result, so the balance is read again to learn whether enough was bought.
    if (Inventory::InstanceReadonly().cash() < cash) co_return false;
    if (CashSpendConfirmEnabled()) {
        const bool confirmed = co_await Screens().confirmCash(cash);
        if (!confirmed) co_return false;
    }
    if (playSound) Screens().playCashPurchase();
    co_return true;
}

korv::Task<bool> UserGlobal::EnsureEnoughEnergy(configs::EnergyType type, std::int32_t amount, const ISourceTag* source) {
    const bool bought = co_await Screens().energyForCash();
    if (!bought) co_await Screens().showEnergyBank(type, source);
    // Read without storing the regeneration, as the energy widget does.
    const EnergyWrapper energy = Inventory::InstanceReadonly().Energy(type);
    // The count decides, not the screens' answers, so a completed purchase that still leaves too
    // little energy gives false.
    co_return energy.energy->CurrentCount(energy.config()) >= amount;
}

korv::Task<void> UserGlobal::ShowBank(const ISourceTag* source) { return Screens().showBank(source); }

}  // namespace tamrows::client
