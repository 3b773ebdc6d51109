#include "client/screens/home/hud/offers_panel.h"

#include <vector>

#include "client/gui/core/main_screen.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/ui_screen.h"
#include "client/kernel/detail/log_failure.h"
#include "client/kernel/frame_schedule.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

// The enclosing offer screen's active offer, else none; a throwing lookup is logged and counts
// as none.
std::shared_ptr<ITemporaryEvent> OfferScreenFocus(engine::core::SceneObject& inside) {
    try {
        const auto& focus = HomeServices::Current().offerScreenFocus;
        return focus ? focus(inside) : nullptr;
    } catch (...) {
        FrameSchedule::LogCurrentException();
        return nullptr;
    }
}

// Closes the screen and waits until it has closed, holding a screen lock meanwhile (released
// also when the screen is destroyed first).
korv::Task<void> CloseUnderLock(engine::core::ObjectRef<UIScreen<>> screen) {
    const std::shared_ptr<LockInstance> lock = ScreenController::LockScreen();
    std::exception_ptr failure;
    try {
        if (UIScreen<>* open = screen.Get()) {
            open->Close();
            co_await static_cast<UIObject&>(*open);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    lock->Dispose();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

bool OffersPanelView::selected() const {
    const engine::core::SceneObject* mark = selectionView.Get();
    return mark != nullptr && mark->ActiveSelf();
}

void OffersPanelView::SetSelected(bool value) {
    if (engine::core::SceneObject* mark = selectionView.Get()) mark->SetActive(value);
}

void OffersPanelView::OnPointerClick(engine::ui::PointerData& data) {
    if (selected()) return;
    if (event_ != nullptr && OfferScreenFocus(Owner()) == event_) return;
    // The click may take this view down with its screen: the screen is found first.
    UIScreen<>* screen = FindInParents<UIScreen<>>();
    const engine::core::ObjectRef<UIScreen<>> enclosing(screen != nullptr && dynamic_cast<IMainScreen*>(screen) == nullptr ? screen : nullptr);
    SideBarIconView::OnPointerClick(data);
    if (enclosing) AwaitableExtensions::Eat(CloseUnderLock(enclosing));
}

void OffersPanel::OnCreated() { list.InitOnCreate(); }

void OffersPanel::OnEnabled() {
    const engine::core::ObjectRef<OffersPanel> self(this);
    FrameSchedule::Get().ScheduleNextFrame(Action([self] {
        if (OffersPanel* panel = self.Get()) panel->RefreshNextFrame();
    }));
}

void OffersPanel::RefreshNextFrame() {
    TemporaryEventSystem& registry = TemporaryEventSystem::Current();
    std::shared_ptr<ITemporaryEvent> focus = OfferScreenFocus(Owner());
    if (focus == nullptr) focus = registry.lastInteractedEvent();
    const configs::TemporaryEventListTarget target =
        focus != nullptr ? focus->listTarget() : configs::TemporaryEventListTarget::OfferCarouselMain;
    std::vector<std::shared_ptr<ITemporaryEvent>> events;
    int index = -1;
    for (auto& event : registry.GetVisibleEvents()) {
        if (event->listTarget() != target) continue;
        if (event == focus) index = static_cast<int>(events.size());
        events.push_back(std::move(event));
    }
    list.SetData(events);
    // Pooled views keep the mark of their previous binding: every used one starts unselected.
    for (OffersPanelView* view : list.Elements()) {
        if (view != nullptr) view->SetSelected(false);
    }
    OffersPanelView* chosen = index >= 0 ? list.Elements()[static_cast<std::size_t>(index)] : nullptr;
    selected.SetSelected(chosen);
    if (chosen == nullptr) return;
    if (engine::core::SceneObject* mark = chosen->selectionView.Get()) list.ScrollTo(mark->Get<engine::ui::UiRect>());
}

}  // namespace tamrows::client
