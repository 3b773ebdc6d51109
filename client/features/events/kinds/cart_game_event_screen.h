#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "client/features/events/core/game_event_screen.h"
#include "client/features/events/kinds/cart_game_event_behaviour.h"
#include "client/features/events/kinds/cart_order_view.h"
#include "client/features/tutorials/scenarios/events/cart_event_screen.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_views.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/math/color.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"

namespace tamrows::client {

class AwardToolTip;

// The cart event's screen: while the cart loads, its cargo slots (a tap loads one through the load
// tooltip) and the time left of the loading window; otherwise the coming cart's cargo and the wait
// with its speed-up price. Its refresh starts an idle cart ("Start"), sends a cart whose window ran
// out or that is full ("Launch"), and keeps its timer at the cart's time. The send panel lists the
// order rewards still to earn before the player sends the cart. One launch is in flight at a time:
// a refresh or a timer during a send sends nothing more. A cart without slots is never full.
// Main thread.
class CartGameEventScreen : public CommonGameEventScreen<CartGameEventBehaviour, ICartGameEventScreen> {
public:
    static inline korv::localization::Lkey<std::int32_t> CartTimeoutText =
        "Остались пустые отсеки! А следущий рейс только через [hours] часов.";
    static inline korv::localization::Lkey<> CartSendText = "Для отрпавки выполни заказ";
    static korv::localization::StaticKeyClass KeyClass();

    std::vector<FullScreenHelpPage> help;
    engine::core::ObjectRef<engine::core::SceneObject> activeSate;
    engine::core::ObjectRef<engine::core::SceneObject> timeoutState;
    // The cargo slots (`orders` is the contract's list of their objects).
    SimpleList<CartOrderView> orderList;
    SimpleList<ItemStackViewWithTooltip> nextOrders;
    engine::core::ObjectRef<LText> orderTimer;
    engine::core::ObjectRef<CashButton> speedUpButton;
    engine::core::ObjectRef<LText> timeoutText;
    engine::core::ObjectRef<engine::core::SceneObject> fullSendText;
    engine::core::ObjectRef<engine::core::SceneObject> continueLoadingButton;
    // The bonus reward's icon (`bonusRewardIcon()` answers the contract).
    engine::core::ObjectRef<engine::core::SceneObject> bonusRewardObject;
    engine::core::ObjectRef<CartLoadTooltip> loadTooltip;
    engine::core::ObjectRef<engine::core::SceneObject> sendPanel;
    ItemStackList possibleRewards;
    engine::core::ObjectRef<engine::ui::Button> sendButton;
    engine::core::ObjectRef<LText> rewardsTimer;
    // The layout's controls bound to the handlers: the send panel's confirm (SendCart) and the
    // help button.
    engine::core::ObjectRef<engine::core::SceneObject> sendConfirmButton;
    engine::core::ObjectRef<engine::core::SceneObject> helpButton;
    // The send button image's tints: normal once an order was ever loaded, disabled before (the
    // button stays tappable).
    engine::math::Color sendNormalColor{1, 1, 1, 1};
    engine::math::Color sendDisabledColor{0.55f, 0.55f, 0.55f, 1};
    // The bonus tooltip last shown (`awardToolTip()` answers the contract; the cart tutorials
    // close it).
    engine::core::ObjectRef<AwardToolTip> lastAwardToolTip;

    // Opens the screen for the behaviour; the screen's promise.
    static GUIPromise<CartGameEventScreen> Show(std::shared_ptr<CartGameEventBehaviour> behaviour);

    // The common refresh, then the cart (see the class comment): the time left, the start of an
    // idle cart, the loading slots or the coming cargo, the cart's timer, the speed-up price, the
    // timeout warning, the send of a full cart, the send button's look, the rating tutorial.
    void Refresh() override;
    // The common close, then the send panel hides.
    void Close() override;
    // Sends the cart ("Launch"); once answered, the rewards' screen when there are any, the send
    // panel hides and the screen refreshes. Nothing while a launch is in flight.
    korv::Task<void> SendCart();
    // Pays the wait off ("SpeedUp" with the shown price), then refreshes (which starts the cart).
    korv::Task<void> OnSpeedupButtonClick();
    // The send panel once an order was ever loaded; before, the hint tooltip below the button.
    void OnSendButtonClick();
    // Shows or hides the send panel with its fade (a new call stops the one under way).
    void SetActiveSendPanel(bool isActive);
    // The bonus rewards' tooltip above the bonus icon, kept in awardToolTip.
    korv::Task<void> OnBonusRewardClick();
    void HelpButtonOnClick();
    // The rating tutorial, once, when the leaderboard tab shows a leaderboard.
    void CheckRatingTutorial();

    // A launch is in flight.
    bool launching() const noexcept { return launching_; }
    // The order rewards of the slots still to load, merged by item.
    std::vector<configs::ItemStack> PossibleRewards() const;

    // ICartGameEventScreen.
    std::vector<engine::core::SceneObject*> orders() const override;
    engine::core::SceneObject* bonusRewardIcon() const override { return bonusRewardObject.Get(); }
    UIObject* awardToolTip() const override;

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(CartGameEventScreen, (),
                         (help, activeSate, timeoutState, orderList, nextOrders, orderTimer, speedUpButton, timeoutText, fullSendText,
                          continueLoadingButton, bonusRewardObject, loadTooltip, sendPanel, possibleRewards, sendButton, rewardsTimer,
                          sendConfirmButton, helpButton, sendNormalColor, sendDisabledColor),
                         (), ())

private:
    korv::Task<void> StartCart();
    engine::loop::RoutineTask SendPanelRoutine(bool isActive);
    // The panel's contents for showing (before its fade).
    void FillSendPanel();

    bool launching_ = false;
    bool starting_ = false;
    bool ratingTutorialStarted_ = false;
    engine::loop::RoutineHandle sendPanelRoutine_;
    ButtonClickListener sendClick_, speedUpClick_, bonusClick_, continueClick_, confirmClick_, helpClick_;
};

}  // namespace tamrows::client
