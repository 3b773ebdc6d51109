/*
 * Shows the cart of the running event and sends the player's and the clock's actions on it.
 * Refresh is the centre: it redraws from the progress record and also starts or sends the cart
 * when its time has passed or its slots are full. Those flows lock the screen during the request
 * and then call Refresh again, so flags keep a second start or launch from running beside the
 * first. The screen can be destroyed or given another event during a wait, so flows hold it by
 * reference and check `current` before they refresh. The send panel is separate and opens and
 * closes through a routine.
 */
#include "client/features/events/kinds/cart_game_event_screen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "client/features/events/core/game_event_leaderboard_view.h"
#include "client/features/tutorials/scenarios/events/cart_event_items_tutorial.h"
#include "client/gui/components/custom_layouts.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/gui/core/show_part.h"
#include "client/gui/text/ltime_left.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/loop/routine.h"
#include "engine/ui/ui_graphic.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/drop_table.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/events/game_events.h"

namespace tamrows::client {

namespace {

using configs::ItemStack;

// Null in, null out, so a tooltip can be asked for even when its anchor is not set in the scene.
engine::ui::UiRect* CartRectOf(engine::core::SceneObject* object) { return object != nullptr ? object->Get<engine::ui::UiRect>() : nullptr; }

// Raises a flag of the screen for a flow and lowers it on every way out (the screen may be gone
// by then).
class CartFlagScope {
public:
    using Flag = bool CartGameEventScreen::*;
    CartFlagScope(CartGameEventScreen& screen, Flag flag) : screen_(&screen), flag_(flag) { screen.*flag_ = true; }
    ~CartFlagScope() { Release(); }
    CartFlagScope(const CartFlagScope&) = delete;
    CartFlagScope& operator=(const CartFlagScope&) = delete;
    // Can be called early, before a flow's own Refresh. It forgets the screen afterwards, so the
    // destructor's second call cannot lower a flag that a newer flow has raised.
    void Release() {
        if (CartGameEventScreen* screen = screen_.Get()) screen->*flag_ = false;
        screen_ = {};
    }

private:
    engine::core::ObjectRef<CartGameEventScreen> screen_;
    Flag flag_;
};

}  // namespace

korv::localization::StaticKeyClass CartGameEventScreen::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "CartGameEventScreen";
    type.fields = {korv::localization::StaticKeyField::Key("CartTimeoutText", CartTimeoutText),
                   korv::localization::StaticKeyField::Key("CartSendText", CartSendText)};
    return type;
}

GUIPromise<CartGameEventScreen> CartGameEventScreen::Show(std::shared_ptr<CartGameEventBehaviour> behaviour) {
    return ShowRaw<CartGameEventScreen>(std::move(behaviour));
}

// The lists are initialised here because Refresh and FillSendPanel later hand them data. The click
// handlers capture `this` and are held by members of the screen.
void CartGameEventScreen::OnCreated() {
    CommonGameEventScreen::OnCreated();
    orderList.InitOnCreate();
    nextOrders.InitOnCreate();
    possibleRewards.InitOnCreate();
    sendClick_.Listen(sendButton.Get() != nullptr ? &sendButton->Owner() : nullptr, [this] { OnSendButtonClick(); });
    speedUpClick_.Listen(speedUpButton.Get() != nullptr ? &speedUpButton->Owner() : nullptr, [this] { RunLogged(OnSpeedupButtonClick()); });
    bonusClick_.Listen(bonusRewardObject.Get(), [this] { RunLogged(OnBonusRewardClick()); });
    continueClick_.Listen(continueLoadingButton.Get(), [this] { SetActiveSendPanel(false); });
    confirmClick_.Listen(sendConfirmButton.Get(), [this] { RunLogged(SendCart()); });
    helpClick_.Listen(helpButton.Get(), [this] { HelpButtonOnClick(); });
}

std::vector<engine::core::SceneObject*> CartGameEventScreen::orders() const {
    std::vector<engine::core::SceneObject*> objects;
    for (CartOrderView* view : orderList.Elements()) {
        if (view != nullptr) objects.push_back(&view->Owner());
    }
    return objects;
}

UIObject* CartGameEventScreen::awardToolTip() const { return lastAwardToolTip.Get(); }

void CartGameEventScreen::Refresh() {
    // 1. The common refresh (it closes the screen once the event has ended).
    CommonGameEventScreen::Refresh();
    CartGameEventBehaviour* cartEvent = current.get();
    // The base refresh may just have closed the screen. Stopping here also keeps step 3 from
    // sending or starting a cart after the event's end.
    if (cartEvent == nullptr || cartEvent->timeEnd().Passed()) return;
    // 2. The event's time left.
    if (LText* label = rewardsTimer.Get()) label->SetText(std::make_shared<LTimeLeft>(cartEvent->timeEnd()));
    const configs::CartProgress* cart = cartEvent->cartProgress();
    if (cart == nullptr) return;
    // 3. A window that ran out sends the cart; an idle cart starts its window.
    if (cart->time.Passed()) {
        if (cart->isStarted) {
            // The steps below still draw the cart as this refresh found it; the flow refreshes the
            // screen again once its request is answered.
            RunLogged(SendCart());
        } else {
            RunLogged(StartCart());
        }
    }
    // 4. The loading slots, or the coming cart's cargo.
    ShowPart(activeSate.Get(), cart->isStarted);
    ShowPart(timeoutState.Get(), !cart->isStarted);
    if (cart->isStarted) {
        orderList.SetData(cart->requiredItems);
    } else {
        nextOrders.SetData(cart->requiredItems);
    }
    // 5. to 7. The cart's countdown, the speed-up price and the screen's timer at the cart's time.
    if (LText* label = orderTimer.Get()) label->SetText(std::make_shared<LTimeLeft>(cart->time));
    if (CashButton* button = speedUpButton.Get()) {
        const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
        // OnSpeedupButtonClick reads the price back from this button, so what is shown here is
        // what the request carries. Without global configs the price is 0.
        button->SetCash(global != nullptr ? global->SpeedupCash(configs::SpeedupType::GameEvent, cart->time) : 0);
    }
    // This keeps an open screen moving: at the cart's time the timer leads back to Refresh, where
    // step 3 sends a loading cart or starts a waiting one.
    refreshTimer().Schedule(cart->time);
    // 8. The warning of the send panel: the wait in whole hours.
    if (LText* label = timeoutText.Get(); label != nullptr && cartEvent->cartData != nullptr) {
        // A wait of 7200 seconds fills the text with 2.
        label->SetText(CartTimeoutText[cartEvent->cartData->orderTimeoutDuration.Seconds() / 3600]);
    }
    // 9. A full cart leaves at once. A cart without slots is not full: it would leave again after
    // every refresh (and pay the bonus each time).
    const bool full = !cart->requiredItems.empty() &&
                      std::all_of(cart->requiredItems.begin(), cart->requiredItems.end(), [](const ItemStack& slot) { return slot.amount < 1; });
    // Slots of 0, 0 and 0 are full; 0, 2 and 0 are not. If step 3 has already sent this cart,
    // `launching_` turns the second call away.
    if (full) RunLogged(SendCart());
    // 10. The send button looks enabled once an order was ever loaded.
    if (engine::ui::Button* button = sendButton.Get()) {
        // Only the colour changes: the button stays clickable, and OnSendButtonClick answers an
        // early click with a hint.
        if (auto* image = button->Get<engine::ui::UiGraphic>()) image->color = cart->firstOrderCompleted ? sendNormalColor : sendDisabledColor;
    }
    // 11.
    CheckRatingTutorial();
}

// The panel is put away after the base close, so SetActiveSendPanel sees whether the screen is
// still active and either fades the panel or hides it at once.
void CartGameEventScreen::Close() {
    CommonGameEventScreen::Close();
    SetActiveSendPanel(false);
}

// Asks for the loading window of a waiting cart to begin. `starting_` is raised before the
// request, so refreshes that come in during the wait and still see the old, passed time do not ask
// again.
korv::Task<void> CartGameEventScreen::StartCart() {
    if (starting_ || current == nullptr) co_return;
    const std::shared_ptr<CartGameEventBehaviour> cartEvent = current;
    const engine::core::ObjectRef<CartGameEventScreen> self(this);
    CartFlagScope inFlight(*this, &CartGameEventScreen::starting_);
    {
        // The inner block ends the lock as soon as the request is answered or throws, before the
        // refresh below.
        const ScreenLockScope lock;
        const auto request = Interact(std::string(configs::CartGameEventData::Start), 0, 0, {});
        co_await *request;
    }
    // Done on the behaviour held by this flow, so the timer gets the new cart time even if the
    // screen has gone in the meantime.
    cartEvent->UpdateTimer();
    // Must come before Refresh: with the flag still raised, a start that this refresh finds due
    // would be turned away.
    inFlight.Release();
    if (CartGameEventScreen* screen = self.Get(); screen != nullptr && screen->current == cartEvent) screen->Refresh();
}

// Launches the cart whether it is full, out of time or confirmed by the player, then shows what it
// paid. The reward window and the closing of the panel depend only on the screen still existing;
// the refresh also needs the same event to be shown.
korv::Task<void> CartGameEventScreen::SendCart() {
    // One launch at a time: a refresh or the timer during a send sends nothing more.
    if (launching_ || current == nullptr) co_return;
    const std::shared_ptr<CartGameEventBehaviour> cartEvent = current;
    const engine::core::ObjectRef<CartGameEventScreen> self(this);
    CartFlagScope inFlight(*this, &CartGameEventScreen::launching_);
    std::shared_ptr<Inventory::RewardsResponse> response;
    {
        const ScreenLockScope lock;
        const auto request = Interact(std::string(configs::CartGameEventData::LaunchCart), 0, 0, {});
        response = co_await *request;
    }
    // Lowered before the refresh below, which may find the next launch due.
    inFlight.Release();
    CartGameEventScreen* screen = self.Get();
    if (screen == nullptr) co_return;
    // A missing or empty answer opens no reward window, but the panel still closes and the screen
    // still refreshes.
    if (response != nullptr && !response->rewards.empty()) {
        (void)RewardScreen::Show(response->rewards, std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward), nullptr,
                                 RewardAnimation::Box);
    }
    screen->SetActiveSendPanel(false);
    if (screen->current == cartEvent) screen->Refresh();
}

korv::Task<void> CartGameEventScreen::OnSpeedupButtonClick() {
    if (current == nullptr) co_return;
    const std::shared_ptr<CartGameEventBehaviour> cartEvent = current;
    const engine::core::ObjectRef<CartGameEventScreen> self(this);
    const CashButton* button = speedUpButton.Get();
    // Read before the request, since the button can go away or change its price during the wait. A
    // button showing 12 sends 12; no button, or a negative price, sends 0.
    const std::int32_t cash = button != nullptr ? std::max(0, button->cash()) : 0;
    {
        const ScreenLockScope lock;
        const auto request = Interact(std::string(configs::CartGameEventData::SpeedUp), 0, cash, {});
        co_await *request;
    }
    if (CartGameEventScreen* screen = self.Get(); screen != nullptr && screen->current == cartEvent) screen->Refresh();
}

void CartGameEventScreen::OnSendButtonClick() {
    const configs::CartProgress* cart = current != nullptr ? current->cartProgress() : nullptr;
    // The panel opens only once an order was loaded; before that, or without a cart, the click
    // shows the hint at the button.
    if (cart != nullptr && cart->firstOrderCompleted) {
        SetActiveSendPanel(true);
        return;
    }
    engine::ui::Button* button = sendButton.Get();
    (void)TextTooltip::Show(std::make_shared<korv::localization::Lkey<>>(CartSendText), CartRectOf(button != nullptr ? &button->Owner() : nullptr),
                            nullptr, nullptr, TooltipPosition::Bottom);
}

// Collects what the slots still to load would pay, with like rewards merged. For slots of 0, 2 and
// 5 only the last two add something. Without a cart or its config the list is empty.
std::vector<ItemStack> CartGameEventScreen::PossibleRewards() const {
    std::vector<ItemStack> rewards;
    const configs::CartProgress* cart = current != nullptr ? current->cartProgress() : nullptr;
    const configs::CartGameEventData* config = current != nullptr ? current->cartData.get() : nullptr;
    if (cart == nullptr || config == nullptr) return rewards;
    for (const ItemStack& slot : cart->requiredItems) {
        if (slot.amount >= 1) configs::AddMerged(rewards, config->GetReward(slot));
    }
    return rewards;
}

void CartGameEventScreen::FillSendPanel() {
    ShowPart(sendPanel.Get(), true);
    const std::vector<ItemStack> rewards = PossibleRewards();
    possibleRewards.SetData(rewards);
    // An empty list is taken as a full cart: nothing is left to earn, so the button to go on
    // loading and the timeout warning give way to the full text.
    const bool full = rewards.empty();
    ShowPart(continueLoadingButton.Get(), !full);
    ShowPart(fullSendText.Get(), full);
    // Switches the label's parent, so the whole group around the warning goes with it.
    if (LText* label = timeoutText.Get()) ShowPart(label->Owner().Parent(), !full);
}

void CartGameEventScreen::SetActiveSendPanel(bool isActive) {
    GuiContext* context = GuiContext::Existing();
    // The older routine must stop first. A closing one ends by hiding the panel, so if the player
    // reopened it during the fade, the panel would vanish again.
    if (context != nullptr && sendPanelRoutine_) context->routines().Stop(sendPanelRoutine_);
    sendPanelRoutine_ = {};
    if (context != nullptr && Owner().ActiveInHierarchy()) sendPanelRoutine_ = context->routines().Start(*this, SendPanelRoutine(isActive));
    if (sendPanelRoutine_) return;
    // No routine can run (the screen is hidden): the end state at once.
    if (isActive) FillSendPanel();
    ShowPart(sendPanel.Get(), isActive);
}

// Fills and shows the panel before an opening fade but hides it only after a closing one. Without
// a fade element, or with the panel already hidden, the length is 0 and the end state comes
// without a wait.
engine::loop::RoutineTask CartGameEventScreen::SendPanelRoutine(bool isActive) {
    if (isActive) FillSendPanel();
    engine::core::SceneObject* panel = sendPanel.Get();
    auto* fade = panel != nullptr ? panel->Get<AnimatedLayoutElement>() : nullptr;
    const float length = fade != nullptr && panel->ActiveInHierarchy() ? fade->Fade(isActive, false) : 0;
    if (length > 0) co_yield engine::loop::Seconds(length);
    // The panel is asked for again, since `panel` is a plain pointer taken before the wait and may
    // no longer be valid.
    ShowPart(sendPanel.Get(), isActive);
}

korv::Task<void> CartGameEventScreen::OnBonusRewardClick() {
    const configs::CartGameEventData* config = current != nullptr ? current->cartData.get() : nullptr;
    if (config == nullptr) co_return;
    const engine::core::ObjectRef<CartGameEventScreen> self(this);
    const GUIPromise<AwardToolTip> shown = GlobalToolTip::ShowRaw<AwardToolTip>(
        AwardToolTip::Data{std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward), config->bonusRewards},
        CartRectOf(bonusRewardObject.Get()), nullptr, TooltipPosition::Top);
    AwardToolTip* tooltip = co_await shown.ShowTask();
    // The tooltip is kept for awardToolTip(). The wait may outlast the screen, so the member is
    // written through the reference and not through `this`.
    if (CartGameEventScreen* screen = self.Get()) screen->lastAwardToolTip = tooltip;
}

void CartGameEventScreen::HelpButtonOnClick() {
    // A screen without help pages ignores the click.
    if (!help.empty()) (void)FullScreenHelpScreen::ShowFullScreenHelp(help);
}

void CartGameEventScreen::CheckRatingTutorial() {
    if (ratingTutorialStarted_ || current == nullptr || current->IsTutorialCompleted(CartGameEventBehaviour::TutorialRatings)) return;
    const GameEventLeaderboardView* view = GetWidget<GameEventLeaderboardView>();
    // Without a leaderboard the method returns before the flag is raised, so a later refresh tries
    // again once the event has one.
    if (view == nullptr || view->system == nullptr || !view->system->HasLeaderboard()) return;
    // The mark reaches the record only with the answer: later refreshes start it no more.
    ratingTutorialStarted_ = true;
    RunLogged(current->StartTutorialNow(CartEventItemsTutorial::RatingTutorial(*this), CartGameEventBehaviour::TutorialRatings, {}));
}

}  // namespace tamrows::client
