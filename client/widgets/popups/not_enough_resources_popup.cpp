/*
 * Lists the resources the player is short of, prices the shortfall in cash and buys it. Show hands
 * the items to Setup, and UpdateData checks them against the inventory, then either fills the list
 * and button or closes with true. It runs again on inventory changes while the popup is active, so
 * a purchase that covers the shortfall ends the popup through the same check. Missing defines the
 * shortfall for both pricing and buying, here and in NotEnoughForChestsScreen.
 */
#include "client/widgets/popups/not_enough_resources_popup.h"

#include <exception>
#include <utility>

#include "client/gui/core/gui_provider.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/one_purchase.h"
#include "client/kernel/user_global.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"

namespace tamrows::client {

korv::localization::StaticKeyClass NotEnoughResourcesPopup::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "NotEnoughResourcesPopup";
    type.fields = {StaticKeyField::Key("Header", Header), StaticKeyField::Key("Description", Description)};
    return type;
}

korv::Task<bool> NotEnoughResourcesPopup::Show(const ISourceTag* source, std::vector<configs::ItemStack> items) {
    return ShowAndWait<NotEnoughResourcesPopup>(
        [source, items = std::move(items)](NotEnoughResourcesPopup& popup) { popup.Setup(source, items); });
}

void NotEnoughResourcesPopup::Setup(const ISourceTag* tag, std::vector<configs::ItemStack> data) {
    source = tag;
    resources = std::move(data);
    UpdateData();
}

void NotEnoughResourcesPopup::UpdateData() {
    std::vector<configs::ItemStack> lacking;
    for (const configs::ItemStack& stack : resources) {
        // The whole required stack is kept, not the missing part: with 10 needed and 4 held, the
        // list gets 10 while the price covers 6.
        if (!UserGlobal::Enough(stack, false)) lacking.push_back(stack);
    }
    cash = GetCashCost(lacking);
    if (cash > 0) {
        if (CashButton* button = buyButton.Get()) button->SetCash(cash);
        list.SetData(lacking);
        return;
    }
    // A total of zero ends the wait in Show with true, which can happen as early as Setup when
    // nothing is lacking.
    CloseWithResult(true);
}

std::vector<configs::ItemStack> NotEnoughResourcesPopup::Missing(const std::vector<configs::ItemStack>& items) {
    std::vector<configs::ItemStack> missing;
    for (const configs::ItemStack& stack : items) {
        // Needing 10 and holding 4 gives a part of 6; holding 12 gives -2, which is skipped.
        const std::int32_t short_ = stack.amount - UserGlobal::InventoryCount(stack, false);
        if (short_ <= 0) continue;
        configs::ItemStack part = stack;
        part.amount = short_;
        missing.push_back(part);
    }
    return missing;
}

std::int32_t NotEnoughResourcesPopup::GetCashCost(const std::vector<configs::ItemStack>& items) {
    // A stack held in excess would price a negative amount and lower the total, so only the
    // missing parts count.
    std::int32_t total = 0;
    for (const configs::ItemStack& part : Missing(items)) total += SharedUtils::GetCashCost(part);
    return total;
}

korv::Task<void> NotEnoughResourcesPopup::BuyClick() { co_await BuyItems(resources); }

korv::Task<void> NotEnoughResourcesPopup::BuyItems(std::vector<configs::ItemStack> items) {
    // Worked out at the moment of buying, so anything gained since the popup opened is not bought
    // again.
    std::vector<configs::ItemStack> missing = Missing(items);
    if (missing.empty()) co_return;
    // A failure comes back as a value and is rethrown, so awaiting callers stop there: BuyClick
    // passes it to RunLogged, and the chest screen skips its close.
    const std::exception_ptr failure = co_await detail::BuyUnderScreenLock(std::move(missing));
    if (failure) std::rethrow_exception(failure);
}

void NotEnoughResourcesPopup::OnCreated() {
    UIScreen<bool>::OnCreated();
    list.InitOnCreate();
    // Keeps the list and price in step with the inventory, and is what closes the popup after a
    // successful purchase.
    OnChangeWhenActive<Inventory>([this] { UpdateData(); });
    const engine::core::ObjectRef<NotEnoughResourcesPopup> self(this);
    if (CashButton* button = buyButton.Get()) {
        buyClicks_ = button->onClick.AddListener([self] {
            if (NotEnoughResourcesPopup* popup = self.Get()) RunLogged(popup->BuyClick());
        });
    }
}

void InstallShortagePopups() {
    // Code that knows only UserGlobal opens the popup through this slot and gets the same
    // awaitable bool as from Show.
    UserGlobal::Screens().showNotEnoughResources = [](const ISourceTag* source,
                                                      const std::vector<configs::ItemStack>& items) {
        return NotEnoughResourcesPopup::Show(source, items);
    };
}

}  // namespace tamrows::client
