/*
 * Extends the stack view with interaction: a tooltip, a tick mark, a quest hint or a purchase of
 * the missing amount. The SetData overrides call the base first, because it stores the stack that
 * stack() returns, and then derive icons, hints and prices from it. The hint and purchase handlers
 * rely on these derived values, so SetData has to run before a click can do anything. A successful
 * purchase ends in Refresh, which derives them all again.
 */
#include "client/widgets/item_stack_views.h"

#include <exception>
#include <vector>

#include "client/gui/components/pointer_components.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "client/widgets/tooltips/item_stack_tooltip.h"
#include "client/widgets/tooltips/tooltip_base.h"
#include "client/widgets/one_purchase.h"
#include "client/kernel/detail/log_failure.h"
#include "client/kernel/user_global.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_graphic.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/shared_utils.h"

namespace tamrows::client {

namespace {

using configs::ItemStack;
using Mode = ItemStackView::ViewMode;

void SetActive(const engine::core::ObjectRef<engine::core::SceneObject>& object, bool active) {
    if (engine::core::SceneObject* o = object.Get()) o->SetActive(active);
}

bool HaveAndNeed(Mode mode) { return mode == Mode::Required || mode == Mode::RequiredExpeditionItemConsumer; }

}  // namespace

void ItemStackViewWithTooltip::SetData(ItemStack value) {
    ItemStackView::SetData(value);
    // The base has already hidden the whole view for Nothing, so the help icon needs no update.
    if (stack().type == configs::StackType::Nothing) return;
    SetActive(helpIcon, UserGlobal::InventoryCount(stack(), false) < stack().amount);
}

void ItemStackViewWithTooltip::ShowTooltip() {
    ItemStack shown = stack();
    // Only the copy loses its amount; the description below is still taken from the untouched
    // stack.
    if (!HaveAndNeed(mode)) shown.amount = 0;
    const ItemStackSemantics semantics = mode == Mode::Amount ? ItemStackSemantics::Award : ItemStackSemantics::Requirement;
    korv::localization::LStringPtr message = showOnlyMessage ? UserGlobal::GetDescription(stack()) : nullptr;
    ItemStackTooltip::Show(shown, Owner().Get<engine::ui::UiRect>(), semantics, nullptr, tooltipPosition, std::move(message));
}

void ItemStackViewWithTooltip::OnPointerClick(engine::ui::PointerData& data) {
    if (data.button == engine::ui::PointerButton::Left) ShowTooltip();
}

void ItemStackViewWithTooltip::OnPointerDown(engine::ui::PointerData&) {
    if (engine::ui::PointerEvents* events = engine::ui::PointerEvents::Current()) events->SetSelected(&Owner());
    TouchReactionButton::Fade(icon.Get(), true);
}

void ItemStackViewWithTooltip::OnPointerUp(engine::ui::PointerData&) { TouchReactionButton::Fade(icon.Get(), false); }

void ItemStackViewChecked::SetChecked(bool checked) {
    SetActive(checkIcon, checked);
    if (engine::ui::UiGroup* group = canvasGroup.Get()) group->alpha = checked ? 0.5f : 1.0f;
    if (LText* label = count.Get()) label->Owner().SetActive(!checked);
}

void ItemStackViewHelp::SetData(ItemStack value) {
    ItemStackView::SetData(value);
    // Set to null in the other modes, so the hint of an earlier stack neither shows the help icon
    // nor answers a click.
    tutorial_ = mode == Mode::Required ? QuestTutorials::GetTutorial(stack()) : nullptr;
    const bool enoughNow = UserGlobal::Enough(stack(), false);
    SetActive(enough, enoughNow);
    SetActive(helpIcon, !enoughNow && tutorial_ != nullptr);
}

void ItemStackViewHelp::OnPointerClick(engine::ui::PointerData& data) {
    if (data.button != engine::ui::PointerButton::Left || mode != Mode::Required) return;
    if (TooltipBase* tooltip = FindInParents<TooltipBase>()) tooltip->Close();
    // The local copy keeps the hint alive through the calls below, even if SetData replaces
    // tutorial_ meanwhile.
    const std::shared_ptr<TutorialHint> hint = tutorial_;
    if (hint == nullptr) return;
    // Three cases: a hint without a message runs at once, one with a message and a button text
    // asks first, and one with only a message informs the player without running.
    if (hint->message == nullptr) {
        hint->Run(true);
    } else if (hint->buttonText != nullptr) {
        RunLogged(ShowHelpPopup(hint, stack()));
    } else {
        auto p = std::make_shared<MessageBoxPopupParams>(
            hint->message, std::make_shared<korv::localization::Lkey<>>(ItemStackExtensions::GetName(stack())));
        (void)MessageBoxPopup::Show(p);
    }
}

// Both arguments are taken by value, because the coroutine can outlive the caller's variables
// while it waits for the player's answer.
korv::Task<void> ItemStackViewHelp::ShowHelpPopup(std::shared_ptr<TutorialHint> tutorial, ItemStack stack) {
    (void)co_await tutorial->ShowMessageBoxAndRun(std::make_shared<korv::localization::Lkey<>>(ItemStackExtensions::GetName(stack)));
}

void ItemStackViewWithPurchase::SetData(ItemStack value) {
    ItemStackView::SetData(value);
    if (stack().type == configs::StackType::Nothing) return;
    tutorial_ = HaveAndNeed(mode) ? QuestTutorials::GetTutorial(stack()) : nullptr;
    SetActive(helpIcon, tutorial_ != nullptr);
    const std::int32_t have = UserGlobal::InventoryCount(stack(), false);
    // With 3 in the inventory and 10 needed, the stack to purchase is 7 and the price covers those
    // 7. With 10 or more the price is 0, which hides the button below.
    if (have < stack().amount) {
        stackToPurchase_ = stack().WithAmount(stack().amount - have);
        cashCost_ = SharedUtils::GetCashCost(stackToPurchase_);
    } else {
        cashCost_ = 0;
    }
    SetActive(enoughGroup, have >= stack().amount);
    if (CashButton* button = purchaseButton.Get()) {
        button->Owner().SetActive(cashCost_ > 0);
        if (cashCost_ > 0) button->SetCash(cashCost_);
    }
}

void ItemStackViewWithPurchase::OnPointerClick(engine::ui::PointerData& data) {
    if (data.button != engine::ui::PointerButton::Left || !HaveAndNeed(mode) || tutorial_ == nullptr) return;
    tutorial_->Run(false);
}

korv::Task<void> ItemStackViewWithPurchase::PurchaseClick() {
    // Copied before the wait, so a SetData during the purchase cannot change what is being bought.
    std::vector<ItemStack> stacks(1, stackToPurchase_);
    // The pointer to purchasing_ lets BuyOnce keep its running mark in this view, so each view
    // guards its own purchase.
    const bool bought = co_await BuyOnce(*this, &ItemStackViewWithPurchase::purchasing_, std::move(stacks));
    if (bought) Refresh();
}

void ItemStackViewWithPurchase::OnCreated() {
    ItemStackView::OnCreated();
    CashButton* button = purchaseButton.Get();
    if (button == nullptr) return;
    // The listener holds an ObjectRef instead of a bare this and looks the view up at each click,
    // so a click after the view is gone does nothing.
    purchaseClicks_ = button->onClick.AddListener([self = engine::core::ObjectRef<ItemStackViewWithPurchase>(this)] {
        if (ItemStackViewWithPurchase* view = self.Get()) RunLogged(view->PurchaseClick());
    });
}

}  // namespace tamrows::client
