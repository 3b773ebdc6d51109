#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/gui/text/ltext.h"
#include "client/widgets/tooltips/tool_tip_like.h"
#include "client/widgets/quest_tutorials.h"
#include "engine/core/object_ref.h"
#include "engine/core/subscription.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lstring.h"

namespace tamrows::client {

class CashButton;

// What a shown stack is to the player: something needed (how to get it, and buying what is
// missing) or something given (name and description only).
enum class ItemStackSemantics : std::int32_t { Requirement = 0, Award = 1 };

// The screen tooltip of one item stack: its name and description and, for a requirement, the
// hint on how to get it and a button buying the missing amount. Main thread.
class ItemStackTooltip : public GlobalToolTip, public IDataView<std::pair<configs::ItemStack, ItemStackSemantics>> {
public:
    using Data = std::pair<configs::ItemStack, ItemStackSemantics>;

    engine::core::ObjectRef<LText> nameText;
    engine::core::ObjectRef<LText> description;
    engine::core::ObjectRef<LText> showText;
    engine::core::ObjectRef<LText> showButtonText;
    engine::core::ObjectRef<engine::core::SceneObject> show;
    engine::core::ObjectRef<CashButton> buy;
    configs::ItemStack stack;
    configs::ItemStack missingStack;
    std::shared_ptr<TutorialHint> tutorial;

    // Opens the tooltip of a special kind when TryShowSpecialTooltip takes the stack (the message
    // serves only there), else an item stack tooltip with (stack, semantics).
    static void Show(const configs::ItemStack& stack, engine::ui::UiRect* target, ItemStackSemantics semantics,
                     engine::core::SceneObject* container = nullptr, TooltipPosition position = ToolTipLike::UseDefault,
                     korv::localization::LStringPtr message = nullptr);
    // A decor reward opens the charged decor tooltip, a drop table the award tooltip (above the
    // target, one roll of the table, or only the message when one is given); true when it did.
    static bool TryShowSpecialTooltip(const configs::ItemStack& stack, engine::ui::UiRect* target,
                                      engine::core::SceneObject* container, TooltipPosition position, bool showAwardIcon,
                                      korv::localization::LStringPtr message);

    // Name, description, and for a requirement the hint and the price of what is missing.
    void SetData(Data data) override;
    // Buys the missing amount (once the cash button has ensured the cash) and closes; one purchase
    // at a time, under a screen lock; a failed purchase releases the lock, leaves the tooltip as
    // it was and rethrows.
    korv::Task<void> Purchase();
    // Closes, then runs the hint.
    void Help();
    // The buy button's and the hint button's actions (a failed purchase is logged).
    void PurchaseClick();
    // A purchase is running.
    bool purchasing() const { return purchasing_; }
    // The buy button's clicks purchase, the hint button's run the hint.
    void OnCreated() override;

    ItemStackTooltip() = default;
    ItemStackTooltip(const ItemStackTooltip& other)
        : GlobalToolTip(other), IDataView<Data>(other), nameText(other.nameText), description(other.description),
          showText(other.showText), showButtonText(other.showButtonText), show(other.show), buy(other.buy),
          stack(other.stack), missingStack(other.missingStack), tutorial(other.tutorial) {}

private:
    bool purchasing_ = false;
    engine::core::Subscription buyClicks_;
    engine::core::Subscription helpClicks_;

public:
    BOOST_DESCRIBE_CLASS(ItemStackTooltip, (GlobalToolTip),
                         (nameText, description, showText, showButtonText, show, buy), (), ())
};

}  // namespace tamrows::client
