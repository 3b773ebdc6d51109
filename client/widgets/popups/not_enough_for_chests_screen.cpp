/*
 * Shows what a locked chest may give and what it costs, and sells the player the missing part of
 * that cost. SetData reads both lists from the chest, while the price and the purchase come from
 * static functions of NotEnoughResourcesPopup. The click wired in OnCreated starts BuyClick, which
 * asks the chest for its cost again and closes the screen after the purchase.
 */
#include "client/widgets/popups/not_enough_for_chests_screen.h"

#include <algorithm>
#include <utility>

#include "client/gui/core/gui_provider.h"
#include "client/widgets/popups/not_enough_resources_popup.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/one_purchase.h"
#include "shared/configs/catalog/drop_table.h"

namespace tamrows::client {

GUIPromise<NotEnoughForChestsScreen> NotEnoughForChestsScreen::Show(std::shared_ptr<IChestShortageSource> chest) {
    return ShowRaw<NotEnoughForChestsScreen, std::shared_ptr<IChestShortageSource>>(std::move(chest));
}

void NotEnoughForChestsScreen::SetData(std::shared_ptr<IChestShortageSource> data) {
    chest = std::move(data);
    if (chest == nullptr) return;
    rewardsList.SetData(GetPossibleRewards(chest->rewards(), excludeRewards));
    const std::vector<configs::ItemStack> cost = chest->cost();
    requirementsList.SetData(cost);
    if (CashButton* button = cashButton.Get()) button->SetCash(NotEnoughResourcesPopup::GetCashCost(cost));
}

std::vector<configs::ItemStack> NotEnoughForChestsScreen::GetPossibleRewards(
    const std::vector<configs::ItemStack>& source, const std::vector<configs::ItemStack>& exclude) {
    std::vector<configs::ItemStack> set;
    const auto add = [&set](const configs::ItemStack& stack) {
        if (std::find(set.begin(), set.end(), stack) == set.end()) set.push_back(stack);
    };
    for (const configs::ItemStack& stack : source) {
        // A drop-table stack whose table is null is listed as itself, like an ordinary stack.
        const std::shared_ptr<configs::DropTable> table =
            stack.type == configs::StackType::DropTable ? stack.dropTable() : nullptr;
        if (table == nullptr) {
            add(stack);
            continue;
        }
        for (const configs::ItemStack& drop : table->GetPossibleDrop()) add(drop);
    }
    // Exclusion runs after the tables are expanded, so it also removes their drops: a table giving
    // wood and gems plus a wood stack, with gems excluded, leaves wood once.
    std::erase_if(set, [&exclude](const configs::ItemStack& stack) {
        return std::find(exclude.begin(), exclude.end(), stack) != exclude.end();
    });
    return set;
}

korv::Task<void> NotEnoughForChestsScreen::BuyClick() {
    if (chest == nullptr) co_return;
    // The screen may be gone by the time the purchase ends, so it is looked up again through the
    // reference. If BuyItems throws, the close below is never reached.
    const engine::core::ObjectRef<NotEnoughForChestsScreen> self(this);
    co_await NotEnoughResourcesPopup::BuyItems(chest->cost());
    if (NotEnoughForChestsScreen* screen = self.Get()) screen->Close();
}

void NotEnoughForChestsScreen::OnCreated() {
    UIScreen<>::OnCreated();
    rewardsList.InitOnCreate();
    requirementsList.InitOnCreate();
    const engine::core::ObjectRef<NotEnoughForChestsScreen> self(this);
    if (CashButton* button = cashButton.Get()) {
        buyClicks_ = button->onClick.AddListener([self] {
            if (NotEnoughForChestsScreen* screen = self.Get()) RunLogged(screen->BuyClick());
        });
    }
}

}  // namespace tamrows::client
