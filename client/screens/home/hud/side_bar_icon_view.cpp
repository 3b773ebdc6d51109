/*
 * Copies a temporary event's state into the icon's widgets and passes taps on to the event.
 * SetData stores the event, OnEnabled binds the stored one again to catch up with changes, and
 * OnPointerClick acts on it. The view shares ownership of the sprites because the images receive
 * only raw pointers.
 */
#include "client/screens/home/hud/side_bar_icon_view.h"

#include "client/kernel/frame_schedule.h"
#include "client/screens/home/common/temporary_event_system.h"

namespace tamrows::client {

void SideBarIconView::SetData(std::shared_ptr<ITemporaryEvent> event) {
    event_ = std::move(event);
    if (event_ == nullptr) return;
    const korv::Timestamp end = event_->endTime();
    // Equal start and end times mark an event without a time limit, so its timer is hidden.
    if (engine::core::SceneObject* group = timer.Get()) group->SetActive(event_->startTime() != end);
    if (timeLeft_ == nullptr || timeLeft_->ts() != end) timeLeft_ = std::make_shared<LTimeLeft>(end);
    if (LText* label = timeLeft.Get()) label->SetText(timeLeft_);
    if (engine::ui::SpriteImage* image = icon.Get()) {
        iconSprite_ = event_->icon();
        image->sprite = iconSprite_.get();
        // An image without a sprite draws a plain square: none is drawn until the sprite is there.
        image->SetEnabled(iconSprite_ != nullptr);
    }
    if (engine::core::SceneObject* mark = excMark.Get()) mark->SetActive(event_->exclamationMark());
    if (engine::ui::SpriteImage* image = background.Get()) {
        backgroundSprite_ = event_->background();
        image->SetEnabled(backgroundSprite_ != nullptr);
        if (backgroundSprite_ != nullptr) image->sprite = backgroundSprite_.get();
    }
}

void SideBarIconView::OnPointerClick(engine::ui::PointerData&) {
    if (event_ == nullptr) return;
    // Held across the click: the event's handler may remove it from the registry.
    const std::shared_ptr<ITemporaryEvent> event = event_;
    // Recorded before the click runs, so an offers panel opened by it can already fall back to
    // this event; a throwing click leaves it recorded.
    TemporaryEventSystem::Current().SetLastInteractedEvent(event);
    try {
        event->Click();
    } catch (...) {
        FrameSchedule::LogCurrentException();
    }
}

void SideBarIconView::OnEnabled() {
    TouchReactionButton::OnEnabled();
    if (event_ != nullptr) SetData(event_);
}

}  // namespace tamrows::client
