#pragma once

#include <memory>
#include <optional>

#include <boost/describe/class.hpp>

#include "client/features/commerce/payments/payment_state.h"
#include "client/gui/components/data_view.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/subscription.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// The blocking screen shown while a purchase runs. It follows one payment state and closes itself
// once the payment is no longer pending with the store or the server (completed, duplicate, failed,
// server failure). For its first `canCloseTimer` seconds it cannot be dismissed: the close button
// is hidden and a tap outside the window does nothing; then the button shows and both close it.
// Main thread.
class PurchaseInProgressScreen : public UIScreen<>, public IDataView<std::shared_ptr<PaymentState>> {
public:
    // Seconds before the player may close the screen (the scene may set another value).
    float canCloseTimer = 10;
    // Authored: hidden until the screen may be closed; a click on its button closes the screen.
    engine::core::ObjectRef<engine::core::SceneObject> closeButton;
    // The player may close the screen.
    bool canClose = false;
    // The followed payment state; null once the screen closed.
    std::shared_ptr<PaymentState> payment;

    PurchaseInProgressScreen() = default;
    PurchaseInProgressScreen(const PurchaseInProgressScreen& other);
    ~PurchaseInProgressScreen() override;

    // Opens the screen for the payment state.
    static GUIPromise<PurchaseInProgressScreen> Show(std::shared_ptr<PaymentState> payment);
    // Follows the state: hides the close button, clears canClose, starts the wait after which the
    // screen may be closed and subscribes to the state's changes. A state that is already past
    // its pending steps closes the screen at once.
    void SetData(std::shared_ptr<PaymentState> data) override;
    // A change of the followed state: closes the screen once the state is neither ClientPending,
    // ClientAcknowledged nor ServerPending.
    void OnStateChanged(PaymentState& changed);
    // Closes only when canClose is set.
    void OutsideClick() override;
    // Stops following the state, then closes.
    void Close() override;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(PurchaseInProgressScreen, (), (canCloseTimer, closeButton), (), ())

private:
    engine::loop::RoutineTask CanCloseRoutine(float seconds);
    void StopFollowing();
    // The state is still on its way through the store or the server.
    static bool StillPending(const PaymentState& state);

    engine::loop::RoutineHandle canCloseRoutine_;
    std::optional<engine::core::Subscription> closeClick_;
};

// The in-progress screen's component type (under its scene name "PurchaseInProgressScreen").
void RegisterPurchaseInProgressScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
