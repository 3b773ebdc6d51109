/*
 * Ties the life of a blocking screen to one shared payment state. Show passes the state to
 * SetData, which starts a timer and subscribes to the state's changes. From then on two paths lead
 * to Close: the state leaving its pending steps, at any moment, or the player, once the timer has
 * run out. Close goes through StopFollowing, which undoes both the timer and the subscription.
 */
#include "client/features/commerce/payments/purchase_in_progress_screen.h"

#include <utility>

#include "client/gui/core/gui_context.h"
#include "engine/content/content_types.h"
#include "engine/ui/controls.h"

namespace tamrows::client {

// Copies only the authored fields: the copy follows no payment and has no running timer or click
// listener, so its own OnCreated and SetData must set these up.
PurchaseInProgressScreen::PurchaseInProgressScreen(const PurchaseInProgressScreen& other)
    : UIScreen<>(other), IDataView<std::shared_ptr<PaymentState>>(other), canCloseTimer(other.canCloseTimer),
      closeButton(other.closeButton) {}

// The routine goes with the object; only the state's subscription must not outlive it.
PurchaseInProgressScreen::~PurchaseInProgressScreen() {
    if (payment) payment->changed.Remove(Delegate<PaymentState&>::Of<&PurchaseInProgressScreen::OnStateChanged>(this));
}

GUIPromise<PurchaseInProgressScreen> PurchaseInProgressScreen::Show(std::shared_ptr<PaymentState> payment) {
    return ShowRaw<PurchaseInProgressScreen>(
        [payment = std::move(payment)](PurchaseInProgressScreen& screen) { screen.SetData(payment); });
}

void PurchaseInProgressScreen::OnCreated() {
    UIScreen<>::OnCreated();
    // A second call must not add another listener to the button.
    if (closeClick_.has_value()) return;
    engine::core::SceneObject* button = closeButton.Get();
    if (engine::ui::Button* control = button != nullptr ? button->Get<engine::ui::Button>() : nullptr) {
        closeClick_ = control->onClick.AddListener([this] { Close(); });
    }
}

bool PurchaseInProgressScreen::StillPending(const PaymentState& followed) {
    using State = PaymentState::State;
    return followed.state == State::ClientPending || followed.state == State::ClientAcknowledged ||
           followed.state == State::ServerPending;
}

void PurchaseInProgressScreen::SetData(std::shared_ptr<PaymentState> data) {
    // Drops any earlier payment first, since a change of that one would otherwise close the screen
    // now showing the new one.
    StopFollowing();
    payment = std::move(data);
    if (engine::core::SceneObject* button = closeButton.Get()) button->SetActive(false);
    canClose = false;
    canCloseRoutine_ = GuiContext::Current().routines().Start(*this, CanCloseRoutine(canCloseTimer));
    // With null data only the player can close the screen, after the timer.
    if (!payment) return;
    payment->changed.Add(Delegate<PaymentState&>::Of<&PurchaseInProgressScreen::OnStateChanged>(this));
    // A payment that failed before the screen opened (a refused pre-check answers at once in local
    // play) raises no change for it any more.
    if (!StillPending(*payment)) Close();
}

engine::loop::RoutineTask PurchaseInProgressScreen::CanCloseRoutine(float seconds) {
    co_yield engine::loop::Seconds(seconds);
    canClose = true;
    if (engine::core::SceneObject* button = closeButton.Get()) button->SetActive(true);
}

void PurchaseInProgressScreen::OnStateChanged(PaymentState& changed) {
    if (StillPending(changed)) return;
    Close();
}

void PurchaseInProgressScreen::OutsideClick() {
    if (canClose) Close();
}

void PurchaseInProgressScreen::Close() {
    // Must come first, so that no later change or timer wake reaches a closed screen.
    StopFollowing();
    UIScreen<>::Close();
}

// Harmless when repeated: the pointer and the handle are emptied after use.
void PurchaseInProgressScreen::StopFollowing() {
    if (payment) payment->changed.Remove(Delegate<PaymentState&>::Of<&PurchaseInProgressScreen::OnStateChanged>(this));
    payment.reset();
    if (canCloseRoutine_) {
        // The context may already be gone here, hence Existing and the null test.
        if (GuiContext* context = GuiContext::Existing()) context->routines().Stop(canCloseRoutine_);
        canCloseRoutine_ = {};
    }
}

void RegisterPurchaseInProgressScreenTypes(engine::content::ContentTypes& types) {
    types.Component<PurchaseInProgressScreen>("PurchaseInProgressScreen");
}

}  // namespace tamrows::client
