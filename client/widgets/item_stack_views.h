#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe.hpp>

#include "client/gui/core/tooltip_position.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/quest_tutorials.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/subscription.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/ui_group.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// A stack view that opens the item stack tooltip on a left click: an Amount view as an award
// (the stack with amount 0), the have-and-need modes as a requirement with the shown amount,
// the others as a requirement with amount 0. `helpIcon` shows while the player has less than the
// amount. A press selects the view and tints the icon like a pressed button. Main thread.
class ItemStackViewWithTooltip : public ItemStackView,
                                 public engine::ui::PointerClickReceiver,
                                 public engine::ui::PointerDownReceiver,
                                 public engine::ui::PointerUpReceiver {
public:
    engine::core::ObjectRef<engine::core::SceneObject> helpIcon;
    TooltipPosition tooltipPosition = TooltipPosition::Top;
    // The tooltip shows only the stack's description as its message.
    bool showOnlyMessage = false;

    using ItemStackView::SetData;
    void SetData(configs::ItemStack stack) override;
    // Opens the tooltip (see the class comment).
    void ShowTooltip();

    void OnPointerClick(engine::ui::PointerData& data) override;
    void OnPointerDown(engine::ui::PointerData& data) override;
    void OnPointerUp(engine::ui::PointerData& data) override;
};
BOOST_DESCRIBE_STRUCT(ItemStackViewWithTooltip, (ItemStackView), (helpIcon, tooltipPosition, showOnlyMessage))

// A tooltip stack view that can be ticked off: checked shows `checkIcon`, half-fades the view and
// hides the count. Main thread.
class ItemStackViewChecked : public ItemStackViewWithTooltip {
public:
    engine::core::ObjectRef<engine::core::SceneObject> checkIcon;
    engine::core::ObjectRef<engine::ui::UiGroup> canvasGroup;

    void SetChecked(bool checked);
};
BOOST_DESCRIBE_STRUCT(ItemStackViewChecked, (ItemStackViewWithTooltip), (checkIcon, canvasGroup))

// A stack view with a hint on how to get what is missing: in Required mode the quest hint of the
// stack; `enough` shows while the player has the amount, `helpIcon` while not and a hint exists.
// A left click in Required mode closes the tooltip around the view and runs the hint (or asks
// first when the hint has a message). Main thread.
class ItemStackViewHelp : public ItemStackView, public engine::ui::PointerClickReceiver, public engine::ui::PointerDownReceiver {
public:
    engine::core::ObjectRef<engine::core::SceneObject> helpIcon;
    engine::core::ObjectRef<engine::core::SceneObject> enough;

    const std::shared_ptr<TutorialHint>& tutorial() const { return tutorial_; }

    using ItemStackView::SetData;
    void SetData(configs::ItemStack stack) override;
    void OnPointerClick(engine::ui::PointerData& data) override;
    void OnPointerDown(engine::ui::PointerData&) override {}

    // The hint's message box (its message, the item's name, its button and Cancel); runs the hint
    // on the confirming button.
    static korv::Task<void> ShowHelpPopup(std::shared_ptr<TutorialHint> tutorial, configs::ItemStack stack);

private:
    std::shared_ptr<TutorialHint> tutorial_;
};
BOOST_DESCRIBE_STRUCT(ItemStackViewHelp, (ItemStackView), (helpIcon, enough))

// A stack view that offers to buy what is missing: `purchaseButton` (a cash button whose click
// runs PurchaseClick once the cash is ensured) shows the cash price of the missing amount while
// there is one, `enoughGroup` while the player has the amount, `helpIcon` while a quest hint
// exists. Main thread.
class ItemStackViewWithPurchase : public ItemStackView, public engine::ui::PointerClickReceiver {
public:
    engine::core::ObjectRef<engine::core::SceneObject> helpIcon;
    engine::core::ObjectRef<CashButton> purchaseButton;
    engine::core::ObjectRef<engine::core::SceneObject> enoughGroup;

    ItemStackViewWithPurchase() = default;
    // The authored fields; the copy listens to its own button once created.
    ItemStackViewWithPurchase(const ItemStackViewWithPurchase& other)
        : ItemStackView(other),
          engine::ui::PointerClickReceiver(other),
          helpIcon(other.helpIcon),
          purchaseButton(other.purchaseButton),
          enoughGroup(other.enoughGroup) {}

    std::int32_t cashCost() const { return cashCost_; }
    const configs::ItemStack& stackToPurchase() const { return stackToPurchase_; }
    const std::shared_ptr<TutorialHint>& tutorial() const { return tutorial_; }
    // A purchase is running.
    bool purchasing() const { return purchasing_; }

    using ItemStackView::SetData;
    void SetData(configs::ItemStack stack) override;
    // A left click in the have-and-need modes runs the quest hint, when there is one.
    void OnPointerClick(engine::ui::PointerData& data) override;
    // Buys the missing amount (Inventory.Buy) under a screen lock and shows the stack again; one
    // purchase at a time (a second call while one runs does nothing). A failed purchase releases
    // the lock, leaves the view as it was and rethrows.
    korv::Task<void> PurchaseClick();

    // Listens to the purchase button's clicks.
    void OnCreated() override;

private:
    std::int32_t cashCost_ = 0;
    configs::ItemStack stackToPurchase_;
    std::shared_ptr<TutorialHint> tutorial_;
    bool purchasing_ = false;
    engine::core::Subscription purchaseClicks_;
};
BOOST_DESCRIBE_STRUCT(ItemStackViewWithPurchase, (ItemStackView), (helpIcon, purchaseButton, enoughGroup))

}  // namespace tamrows::client
