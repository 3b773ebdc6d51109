#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/presentation/simple_animation.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/popups/inline_popup.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_task.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

class TraderScreen;

// One position of the trader's progress strip: completed, cancelled, or open with its gift (the
// special gift when its rewards hold the trader's special reward item). A click lists the
// position's rewards. Main thread.
// What one position of the strip shows: its rewards (none for a position that pays nothing) and
// whether it is completed or cancelled.
struct TraderProgressData {
    std::optional<std::vector<configs::ItemStack>> rewards;
    bool completed = false;
    bool cancelled = false;
};

class TraderProgressView : public engine::core::Component, public IDataView<TraderProgressData> {
public:
    using Data = TraderProgressData;

    engine::core::ObjectRef<engine::core::SceneObject> completed, cancelled, regular, regularGift, specialGift;

    const std::optional<std::vector<configs::ItemStack>>& rewards() const { return rewards_; }
    using IDataView<TraderProgressData>::SetData;
    void SetData(Data data) override;
    // The award tooltip of the position's rewards above it; nothing without rewards.
    void ShowRewardsTooltip();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(TraderProgressView, (), (completed, cancelled, regular, regularGift, specialGift), (), ())

private:
    std::optional<std::vector<configs::ItemStack>> rewards_;
    ButtonClickListener click_;
};

// The card of one trader order (or of an empty place): its stack, and the send and delete
// buttons. While its swap animation plays the card keeps its previous look and ignores taps.
// Main thread.
class TraderOrderView : public BoundView<TraderScreen>, public IDataView<std::shared_ptr<TraderOrder>> {
public:
    engine::core::ObjectRef<ItemStackView> itemView;
    engine::core::ObjectRef<engine::core::SceneObject> activeGroup, inactiveGroup;
    engine::core::ObjectRef<SimpleAnimation> animation;
    engine::core::ObjectRef<engine::ui::Button> sendButton, deleteButton;

    bool isAnimationPlaying() const { return isAnimationPlaying_; }
    const std::shared_ptr<TraderOrder>& order() const { return order_; }
    // The list binds each card with its order and its index; the one-argument form does nothing.
    void SetData(std::shared_ptr<TraderOrder> value) override { (void)value; }
    void SetData(std::shared_ptr<TraderOrder> value, int index) override;
    // Fills the order: the shortage check, then Trader.CompleteOrder under the screen lock, the
    // swap animation and the reward screen of what it paid.
    void SendClick();
    korv::Task<void> Send();
    // Starts deleting the order on the owning screen.
    void DeleteClick();
    void DoPlayAnimation();
    // The swap animation's switch point: the card takes its new look.
    void AnimationUpdate();
    void RealRefresh();
    void OnCreated() override;
    void OnDisabled() override;

    BOOST_DESCRIBE_CLASS(TraderOrderView, (), (itemView, activeGroup, inactiveGroup, animation, sendButton, deleteButton), (),
                         ())

private:
    std::shared_ptr<TraderOrder> order_;
    std::int32_t index_ = 0;
    bool isAnimationPlaying_ = false;
    ButtonClickListener sendClick_, deleteClick_;
};

// The trader: its orders, the strip of progress positions with the reward each filled order
// unlocks, the time left to its departure and the cancellation of an order (confirmed on a panel
// when a reward is at stake). It keeps no state of the trader itself and redraws from the Trader
// module on opening and after each of its requests; it closes once the trader has left. Main
// thread.
class TraderScreen : public UIScreen<> {
public:
    static inline korv::localization::Lkey<> Title = "Повозка с золотыми инструментами";
    static korv::localization::StaticKeyClass KeyClass();

    SimpleList<TraderProgressView> traderProgress;
    SimpleList<TraderOrderView> orders;
    std::vector<TraderProgressView::Data> progressBuilder;
    engine::core::ObjectRef<LText> timer;
    // The help page is given by code (its pictures and texts are no scene fields).
    FullScreenHelpPage help;
    engine::core::ObjectRef<engine::core::SceneObject> speechBubble;
    engine::core::ObjectRef<InlinePopup> cancelPanel;
    ItemStackList cancelPanelResources;
    engine::core::ObjectRef<engine::ui::Button> cancelConfirmButton, helpButton;
    std::int32_t orderToCancel = -1;

    static GUIPromise<TraderScreen> Show();

    // Starts deleting the order at the index: at once when the position it uses up pays nothing,
    // else after the panel that shows the reward at stake is confirmed.
    void CancelOrder(std::int32_t orderId);
    void ConfirmCancelPanel();
    void CancelOrderConfirm();
    korv::Task<void> SendCancel(std::int32_t orderId);
    void HelpClick();
    void RefreshProgress();
    // The main reward hint's test: no cancel panel, no tooltip shown and no tutorial running.
    bool MayShowRewardHint() const;
    // Opens the tooltip of the last position that is not cancelled and has a reward.
    void ShowMainRewardHint();

    void OnCreated() override;
    void FirstRefresh() override;
    void Refresh() override;

    BOOST_DESCRIBE_CLASS(TraderScreen, (),
                         (traderProgress, orders, timer, speechBubble, cancelPanel, cancelPanelResources,
                          cancelConfirmButton, helpButton),
                         (), ())

private:
    engine::loop::RoutineTask RewardHint();
    ButtonClickListener confirmClick_, helpClick_;
};

void RegisterTraderScreenTypes(engine::content::ContentTypes& types);
void RegisterTraderScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
