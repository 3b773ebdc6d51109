#pragma once

#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_views.h"
#include "client/widgets/quest_tutorials.h"
#include "client/widgets/tooltips/inline_tooltip.h"
#include "engine/core/object_ref.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/task.h"
#include "shared/modules/events/cart_game_event.h"

namespace tamrows::client {

class CartGameEventScreen;

// One cargo slot of the cart screen: the slot's stack with the look of a slot still to load
// (`empty`, amount above 0) or loaded (`full`). A tap on a slot still to load opens the screen's
// load tooltip; on a loaded slot, the ordinary item tooltip. Main thread.
class CartOrderView : public ItemStackViewWithTooltip {
public:
    engine::core::ObjectRef<engine::core::SceneObject> full;
    engine::core::ObjectRef<engine::core::SceneObject> empty;
    // The enclosing cart screen, looked up among the parents at creation.
    engine::core::ObjectRef<CartGameEventScreen> screen;

    using ItemStackViewWithTooltip::SetData;
    void SetData(configs::ItemStack stack) override;
    void OnPointerClick(engine::ui::PointerData& data) override;
    void OnCreated() override;

    // The enclosing cart screen (looked up again when the one found at creation is gone).
    CartGameEventScreen* owner();
};
BOOST_DESCRIBE_STRUCT(CartOrderView, (ItemStackViewWithTooltip), (full, empty))

// The cart screen's tooltip that loads one slot: the slot's stack, what loading it pays, the load
// button ("Order" with the slot's stack) and the button that leads to where the item is obtained.
// It is part of the screen (one for every slot) and stays open when a load fails. Main thread.
class CartLoadTooltip : public InlineTooltip {
public:
    engine::core::ObjectRef<ItemStackViewWithTooltip> item;
    ItemStackList rewardsList;
    engine::core::ObjectRef<LText> loadText;
    engine::core::ObjectRef<engine::ui::Button> loadButton;
    engine::core::ObjectRef<engine::ui::Button> showButton;
    // The slot's stack (item and full amount).
    configs::ItemStack stack;
    std::shared_ptr<configs::CartGameEventData> data;
    engine::core::ObjectRef<engine::ui::UiRect> target;
    engine::core::ObjectRef<CartGameEventScreen> screen;
    // The guidance hint toward the stack's item; none when there is no way to show.
    std::shared_ptr<TutorialHint> tutorial;

    // Keeps the slot, shows its stack, the rewards and the load caption, and opens at the target.
    void Show(configs::ItemStack slot, std::vector<configs::ItemStack> rewards, std::shared_ptr<configs::CartGameEventData> config,
              engine::ui::UiRect* at);
    using InlineTooltip::Show;
    // The load (fire and forget; see Load).
    void OnLoadButtonClick();
    // Nothing for a loaded slot; the shortage check (which may sell the missing part), then
    // "Order" with the slot's stack; its rewards fly from the slot, the screen refreshes and the
    // tooltip closes. Nothing after a refused check or a failed request.
    korv::Task<void> Load();
    // Runs the hint and closes.
    void OnShowButtonClick();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(CartLoadTooltip, (InlineTooltip), (item, rewardsList, loadText, loadButton, showButton), (), ())

private:
    ButtonClickListener loadClick_, showClick_;
};

}  // namespace tamrows::client
