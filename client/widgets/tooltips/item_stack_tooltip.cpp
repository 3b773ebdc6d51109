/*
 * Tells the player about one item stack and, for a requirement, how to get it and what the missing
 * part costs. Show offers the stack to TryShowSpecialTooltip first and opens this tooltip when
 * that declines. SetData then fills the labels and leaves missingStack and tutorial behind for the
 * buttons, which OnCreated ties to Purchase and Help. Both buttons therefore act on what the last
 * SetData stored.
 */
#include "client/widgets/tooltips/item_stack_tooltip.h"

#include <exception>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/one_purchase.h"
#include "client/kernel/user_global.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/shared_utils.h"
#include "shared/configs/catalog/drop_table.h"
#include "engine/ui/controls.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

using korv::localization::LStringPtr;

void ItemStackTooltip::Show(const configs::ItemStack& stack, engine::ui::UiRect* target, ItemStackSemantics semantics,
                            engine::core::SceneObject* container, TooltipPosition position, LStringPtr message) {
    if (TryShowSpecialTooltip(stack, target, container, position, true, message)) return;
    (void)GlobalToolTip::ShowRaw<ItemStackTooltip>(Data{stack, semantics}, target, container, position);
}

bool ItemStackTooltip::TryShowSpecialTooltip(const configs::ItemStack& stack, engine::ui::UiRect* target,
                                             engine::core::SceneObject* container, TooltipPosition position,
                                             bool showAwardIcon, LStringPtr message) {
    if (stack.type == configs::StackType::Special) {
        auto decor = std::dynamic_pointer_cast<const configs::PlayerDecorData>(ItemStackExtensions::GetSpecialReward(stack));
        // A special reward that is not a player decor casts to null; returning false lets Show
        // fall back to the plain item tooltip.
        if (decor == nullptr) return false;
        (void)ChargedDecorTooltip::Show(std::move(decor), showAwardIcon, target, container, position);
        return true;
    }
    if (stack.type == configs::StackType::DropTable) {
        std::vector<configs::ItemStack> awards;
        // A given message takes the place of the roll: awards then stays empty, as it does when
        // the stack has no drop table.
        if (message == nullptr) {
            if (const std::shared_ptr<configs::DropTable> table = stack.dropTable()) awards = table->Drop(1);
        }
        AwardToolTip::Show(awards, std::move(message), target, TooltipPosition::Top, nullptr, showAwardIcon);
        return true;
    }
    return false;
}

void ItemStackTooltip::SetData(Data data) {
    stack = data.first;
    // Holding 3 of a needed 10 leaves 7 missing; holding 12 gives -2, and missingStack stays None.
    const std::int32_t missing = stack.amount - UserGlobal::InventoryCount(stack, false);
    missingStack = configs::ItemStack::None;
    if (missing >= 1) {
        missingStack = stack;
        missingStack.amount = missing;
    }
    const auto name = std::make_shared<korv::localization::Lkey<>>(ItemStackExtensions::GetName(stack));
    if (LText* label = nameText.Get()) label->SetText(name);
    if (LText* label = description.Get()) {
        const LStringPtr text = UserGlobal::GetDescription(stack);
        label->SetText(text);
        // A description that is absent or would merely repeat the name is hidden.
        label->Owner().SetActive(text != nullptr && text->Text() != name->Text());
    }
    CashButton* price = buy.Get();
    if (data.second == ItemStackSemantics::Award) {
        // Drops a hint left by an earlier SetData, so that Help on an award has nothing to run.
        tutorial = nullptr;
        if (price != nullptr) price->Owner().SetActive(false);
        if (engine::core::SceneObject* button = show.Get()) button->SetActive(false);
        if (LText* label = showText.Get()) label->Owner().SetActive(false);
        return;
    }
    tutorial = QuestTutorials::GetTutorial(stack);
    QuestTutorials::ShowHintInline(showText.Get(), showButtonText.Get(), show.Get(), tutorial.get(),
                                   QuestTutorialContext::Resource);
    const std::int32_t cost = SharedUtils::GetCashCost(missingStack);
    if (price != nullptr) {
        // A cost of zero or less hides the button, so no free purchase is offered.
        price->Owner().SetActive(cost > 0);
        if (cost > 0) price->SetCash(cost);
    }
}

void ItemStackTooltip::OnCreated() {
    GlobalToolTip::OnCreated();
    // The listeners hold this reference and test it at the click, so a click that arrives after
    // the tooltip is destroyed does nothing.
    const engine::core::ObjectRef<ItemStackTooltip> self(this);
    if (CashButton* price = buy.Get()) {
        buyClicks_ = price->onClick.AddListener([self] {
            if (ItemStackTooltip* tooltip = self.Get()) tooltip->PurchaseClick();
        });
    }
    engine::ui::Button* hint = show ? show->Get<engine::ui::Button>() : nullptr;
    if (hint != nullptr) {
        helpClicks_ = hint->onClick.AddListener([self] {
            if (ItemStackTooltip* tooltip = self.Get()) tooltip->Help();
        });
    }
}

korv::Task<void> ItemStackTooltip::Purchase() {
    // The stack is copied before the wait, so a SetData during the purchase cannot change what is
    // being bought.
    std::vector<configs::ItemStack> stacks(1, missingStack);
    const bool bought = co_await BuyOnce(*this, &ItemStackTooltip::purchasing_, std::move(stacks));
    if (bought) Close();
}

void ItemStackTooltip::PurchaseClick() { RunLogged(Purchase()); }

void ItemStackTooltip::Help() {
    // Taken out before Close, so the hint can still run whatever closing does to the tooltip and
    // its own pointer.
    const std::shared_ptr<TutorialHint> hint = tutorial;
    Close();
    if (hint) hint->Run(false);
}

}  // namespace tamrows::client
