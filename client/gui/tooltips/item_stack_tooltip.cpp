/*
 * Fills a tooltip with an item stack's name, description and tutorial hint, and lets the player
 * buy what is missing. SetData works out the shortage and the hint, which Purchase and Help later
 * act on, so it has to run before either. For awards the hint controls are hidden. A successful
 * purchase closes the tooltip, while a failed one is logged and leaves it open.
 */
#include "client/gui/tooltips/item_stack_tooltip.h"

#include <exception>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/gui/widgets/one_purchase.h"
#include "client/kernel/user_global.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

using korv::localization::LStringPtr;

void ItemStackTooltip::Show(const configs::ItemStack& stack, engine::ui::UiRect* target, ItemStackSemantics semantics,
                            engine::core::SceneObject* container, TooltipPosition position, LStringPtr message) {
    // A special tooltip that reports true replaces the ordinary one.
    if (TryShowSpecialTooltip(stack, target, container, position, true, message)) return;
    (void)GlobalToolTip::ShowRaw<ItemStackTooltip>(Data{stack, semantics}, target, container, position);
}

bool ItemStackTooltip::TryShowSpecialTooltip(const configs::ItemStack&, engine::ui::UiRect*, engine::core::SceneObject*,
                                             TooltipPosition, bool, LStringPtr) {
    return false;
}

void ItemStackTooltip::SetData(Data data) {
    stack = data.first;
    // Needing 5 with 3 owned gives 2 to buy; with 7 owned the result is -2 and missingStack stays
    // None.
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
        // A description that is absent or merely repeats the name is hidden.
        label->Owner().SetActive(text != nullptr && text->Text() != name->Text());
    }
    if (data.second == ItemStackSemantics::Award) {
        // Cleared so that Help cannot run a hint kept from an earlier stack.
        tutorial = nullptr;
        if (engine::core::SceneObject* button = show.Get()) button->SetActive(false);
        if (LText* label = showText.Get()) label->Owner().SetActive(false);
        return;
    }
    tutorial = QuestTutorials::GetTutorial(stack);
    QuestTutorials::ShowHintInline(showText.Get(), showButtonText.Get(), show.Get(), tutorial.get(),
                                   QuestTutorialContext::Resource);
}

korv::Task<void> ItemStackTooltip::Purchase() {
    // The tooltip may be destroyed while the purchase is awaited, so it is reached through this
    // reference afterwards.
    const engine::core::ObjectRef<ItemStackTooltip> self(this);
    std::vector<configs::ItemStack> stacks{missingStack};
    const bool bought = co_await BuyOnce(*this, &ItemStackTooltip::purchasing_, std::move(stacks));
    if (!bought) co_return;
    if (ItemStackTooltip* alive = self.Get()) alive->Close();
}

void ItemStackTooltip::PurchaseClick() {
    (void)[](korv::Task<void> purchase) -> korv::Task<void> {
        // The outer task is discarded and no caller could receive the exception, so it ends here
        // in the log.
        try {
            co_await purchase;
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
        }
    }(Purchase());
}

void ItemStackTooltip::Help() {
    // Copied before Close, so the hint stays alive whatever closing does to the tooltip's own
    // field.
    const std::shared_ptr<TutorialHint> hint = tutorial;
    Close();
    if (hint) hint->Run(false);
}

}  // namespace tamrows::client
