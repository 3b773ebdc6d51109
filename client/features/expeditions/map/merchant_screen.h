#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/progress_bar.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "engine/ui/controls.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class MerchantScreen;

// One recipe of the merchant screen: the price, the award for what the player can sell now, the
// units left and held, and the sell button, or the sold-out look. A recipe is one of the node's
// own (the view finds its index among them). Main thread.
class MerchantRecipeView : public BoundView<MerchantScreen>, public IDataView<std::shared_ptr<const configs::MerchantRecipe>> {
public:
    // Authored: the looks while units are left and once sold out, the price, the award, the units
    // left, the units held, the sell button, the help shown while none is held and the held
    // count's tints.
    engine::core::ObjectRef<engine::core::SceneObject> activeState, doneState;
    engine::core::ObjectRef<ItemStackView> priceView;
    ItemStackList award;
    engine::core::ObjectRef<LText> leftCount, availableCount;
    engine::core::ObjectRef<engine::ui::Button> sellButton;
    engine::core::ObjectRef<engine::core::SceneObject> helpButton;
    engine::math::Color enoughColor{1, 1, 1, 1};
    engine::math::Color notEnoughColor{1, 0.3f, 0.3f, 1};
    // The recipe shown and its units still to sell.
    std::shared_ptr<const configs::MerchantRecipe> data;
    std::int32_t left = 0;

    using IDataView<std::shared_ptr<const configs::MerchantRecipe>>::SetData;
    // Shows the recipe with the owning screen's node and progress; stops after the price when the
    // recipe is not one of the node's.
    void SetData(std::shared_ptr<const configs::MerchantRecipe> recipe) override;
    // Sells what can be sold now (fire and forget; a failure is logged).
    void OnSellClick();
    // The sale: the smaller of the held count and `left` units, nothing below one; the node's
    // trade under the screen lock, then the screen's refresh and the awarded icons flying from
    // this view. A refused trade releases the lock, leaves the screen as it was and fails the task.
    korv::Task<void> Sell();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(MerchantRecipeView, (),
                         (activeState, doneState, priceView, award, leftCount, availableCount, sellButton, helpButton, enoughColor,
                          notEnoughColor),
                         (), ())

protected:
    // The recipe's index among the node's recipes, -1 when it is none of them.
    std::int32_t IndexOf(const MerchantScreen& screen) const;

private:
    ButtonClickListener sellClick_;
};

// The timed recipe: the recipe view with the countdown to the end of its better award (the
// earlier of the first interaction plus the recipe's duration and the expedition's close time),
// shown while that end lies ahead; the screen redraws when it comes. Without a recipe the view
// is hidden. Main thread.
class MerchantRecipeWithTimerView final : public MerchantRecipeView {
public:
    engine::core::ObjectRef<engine::core::SceneObject> timerPanel;
    engine::core::ObjectRef<LText> timer;

    using MerchantRecipeView::SetData;
    void SetData(std::shared_ptr<const configs::MerchantRecipe> recipe) override;

    BOOST_DESCRIBE_CLASS(MerchantRecipeWithTimerView, (MerchantRecipeView), (timerPanel, timer), (), ())
};

// The merchant's trading screen for one merchant node: the recipes without a duration, the first
// timed recipe, the final prize with the sold-out progress, the button that takes the prize once
// every recipe is sold out and the button that takes the player to the merchant's location. The
// first opening after the node's record exists starts the recipe timers (the node's interaction).
// It keeps no state of the merchant and redraws from the Expedition and Inventory modules. Main
// thread.
class MerchantScreen : public UIScreen<> {
public:
    // The help page's texts.
    static inline korv::localization::Lkey<> HelpHeader = "Торговец";
    static inline korv::localization::Lkey<> HelpHint1 = "Продавайте торговцу товары по его рецептам";
    static inline korv::localization::Lkey<> HelpHint2 = "Пока идёт таймер, награда за рецепт больше";
    static inline korv::localization::Lkey<> HelpHint3 = "Распродайте все рецепты и заберите главный приз";
    static korv::localization::StaticKeyClass KeyClass();

    // Authored: the recipes' list, the timed recipe, the final prize, the sold-out progress, the
    // location and final prize buttons and the layout groups.
    SimpleList<MerchantRecipeView> recipes;
    engine::core::ObjectRef<MerchantRecipeWithTimerView> timerRecipe;
    ItemStackList finalReward;
    ProgressBar progressBar;
    // Given by code.
    FullScreenHelpPage help;
    engine::core::ObjectRef<engine::core::SceneObject> findButton, takeFinalPrizeButton;
    engine::core::ObjectRef<engine::core::SceneObject> itemsBody, finalRewardBody;
    // Authored: the buttons that open the help page and close the screen.
    engine::core::ObjectRef<engine::core::SceneObject> helpButton, closeButton;
    // The merchant node shown.
    std::shared_ptr<configs::ENodeMerchant> node;

    // Opens the screen for the node.
    static GUIPromise<MerchantScreen> Show(std::shared_ptr<configs::ENodeMerchant> merchant);
    // Remembers the node.
    void SetData(std::shared_ptr<configs::ENodeMerchant> merchant) { node = std::move(merchant); }
    // The node's merchant record, or null (no node, no record, or no merchant record in it).
    configs::ENodeMerchant::MerchantProgress* Progress() const;
    // The expedition's close time (null without a running record).
    korv::Timestamp ExpeditionCloseTime() const;

    // The final prize (fire and forget; a failure is logged).
    void OnTakeFinalPrize();
    // The player to the merchant's location, then the screen closed (fire and forget).
    void MoveToExpedition();
    // The help page.
    void OnHelpClick();
    // The node's completion without a trade under the screen lock (the final prize, completing
    // the node), the prize's icons, the refresh and the closing. A refused request releases the
    // lock, keeps the screen open as it was and fails the task.
    korv::Task<void> TakeFinalPrize();
    korv::Task<void> DoMoveToExpedition();

    // Listens to its buttons; redraws on Expedition and Inventory changes while active.
    void OnCreated() override;
    // The recipes, the timed recipe, the prize and its progress, and the two buttons.
    void Refresh() override;
    // Without waiting: when the node's record exists without a start time, the node's interaction
    // (starting the recipe timers) under the screen lock; then the first redraw (also when the
    // interaction failed, which is logged).
    void FirstRefresh() override;

    BOOST_DESCRIBE_CLASS(MerchantScreen, (),
                         (recipes, timerRecipe, finalReward, progressBar, findButton, takeFinalPrizeButton, itemsBody,
                          finalRewardBody, helpButton, closeButton),
                         (), ())

private:
    korv::Task<void> DoFirstRefresh();
    ButtonClickListener findClick_, prizeClick_, helpClick_, closeClick_;
};

// The merchant screen's component types and invokables, and its HUD icon's.
void RegisterMerchantTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
