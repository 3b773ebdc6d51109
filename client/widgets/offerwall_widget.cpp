/*
 * Ties the offer wall's HUD button to whichever front is registered in one shared pointer. Every
 * call looks the front up afresh, but the subscription is made only in OnEnabled, so a front must
 * be registered by then for its changes to be followed. Each change runs Refresh, which copies the
 * front's answers onto the scene objects.
 */
#include "client/widgets/offerwall_widget.h"

namespace tamrows::client {

namespace {
IOfferwallFront*& RegisteredOfferwallFront() {
    static IOfferwallFront* front = nullptr;
    return front;
}

void SetOfferwallPartActive(engine::core::ObjectRef<engine::core::SceneObject>& part, bool active) {
    if (auto* object = part.Get()) object->SetActive(active);
}
}  // namespace

IOfferwallFront* IOfferwallFront::Current() { return RegisteredOfferwallFront(); }

void IOfferwallFront::Register(IOfferwallFront* front) { RegisteredOfferwallFront() = front; }

void IOfferwallFront::Unregister(const IOfferwallFront* front) {
    // The comparison keeps a late call for an older front from forgetting one registered after it.
    if (RegisteredOfferwallFront() == front) RegisteredOfferwallFront() = nullptr;
}

void OfferwallWidget::OnEnabled() {
    SetOfferwallPartActive(offerwallNotifierBody, false);
    if (auto* front = IOfferwallFront::Current())
        notificationChanged_ = front->onUpdateNotification().Subscribe([this] { Refresh(); }, "OfferwallWidget");
    Refresh();
}

void OfferwallWidget::OnDisabled() {
    notificationChanged_.Reset();
    SetOfferwallPartActive(offerwallNotifierBody, false);
}

void OfferwallWidget::Refresh() {
    auto* front = IOfferwallFront::Current();
    if (!front) return;
    SetOfferwallPartActive(body, front->IsAvailable());
    SetOfferwallPartActive(excMark, front->NotificationShowing());
}

void OfferwallWidget::ShowOfferwall() {
    if (auto* front = IOfferwallFront::Current()) front->ShowOfferwall();
}

}  // namespace tamrows::client
