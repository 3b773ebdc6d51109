/*
 * Fills and shows the modal message box and its countdown variant. Each static entry point passes
 * ShowRaw a callback, and that callback hands the caller's parameters to ShowBase, which writes
 * them into the box's widgets. Queued boxes take the same path, but only once their turn comes.
 * Button listeners are attached at most once per box, whether creation or showing gets there
 * first.
 */
#include "client/gui/core/message_box_popup.h"

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/text/ltime_left.h"
#include "engine/ui/controls.h"
#include "shared/economy/global_keys.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::client {

namespace {

korv::localization::LStringPtr OkText() { return std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Ok); }

// An unset or expired reference is skipped here and in the setters below, so a layout may leave
// out widgets.
void SetActive(const engine::core::ObjectRef<engine::core::SceneObject>& object, bool active) {
    if (engine::core::SceneObject* o = object.Get()) o->SetActive(active);
}

void SetText(const engine::core::ObjectRef<LText>& label, const korv::localization::LStringPtr& value) {
    if (LText* l = label.Get()) l->SetText(value);
}

// The icon through the icons slot of the GUI services.
void SetIcon(const engine::core::ObjectRef<engine::ui::TextureImage>& image, const Icon& icon) {
    if (engine::ui::TextureImage* i = image.Get()) i->texture = GuiServices::Current().icon(icon.guid());
}

}  // namespace

// Copies the widget references and styles but not clicks_: those listeners capture the other box's
// `this`. The copy starts with an empty list and attaches its own in ListenToButtons.
MessageBoxPopup::MessageBoxPopup(const MessageBoxPopup& other)
    : UIScreen<bool>(other),
      header(other.header),
      text(other.text),
      okText(other.okText),
      cancelText(other.cancelText),
      cancelButtonImage(other.cancelButtonImage),
      okButtonIcon(other.okButtonIcon),
      icon(other.icon),
      buttonStyles(other.buttonStyles),
      buttons(other.buttons),
      cancelButton(other.cancelButton),
      okButton(other.okButton),
      iconContainer(other.iconContainer),
      itemsContainer(other.itemsContainer),
      closeButton(other.closeButton) {}

void MessageBoxPopup::OnCreated() {
    UIScreen<bool>::OnCreated();
    ListenToButtons();
}

void MessageBoxPopup::ListenToButtons() {
    // Keeps a second call from doubling the handlers. If no button was found earlier the list is
    // still empty, so the next call tries again.
    if (!clicks_.empty()) return;
    const auto listen = [this](const engine::core::ObjectRef<engine::core::SceneObject>& object, void (MessageBoxPopup::*action)()) {
        engine::core::SceneObject* o = object.Get();
        engine::ui::Button* button = o != nullptr ? o->Get<engine::ui::Button>() : nullptr;
        if (button != nullptr) clicks_.push_back(button->onClick.AddListener([this, action] { (this->*action)(); }));
    };
    listen(okButton, &MessageBoxPopup::CloseOk);
    listen(cancelButton, &MessageBoxPopup::CloseCancel);
    listen(closeButton, &MessageBoxPopup::OutsideClick);
}

GUIPromise<MessageBoxPopup> MessageBoxPopup::Show(const std::shared_ptr<MessageBoxPopupParams>& p) {
    // Written into the caller's shared object, so parameters that are shown again keep this label.
    if (!p->ok) p->ok = OkText();
    return UIScreen<>::ShowRaw<MessageBoxPopup>([p](MessageBoxPopup& box) { box.ShowBase(*p); });
}

void MessageBoxPopup::ShowDebug(const std::string& data, const std::string& header) {
    (void)UIScreen<>::ShowRaw<MessageBoxPopup>([data, header](MessageBoxPopup& box) {
        MessageBoxPopupParams p(korv::localization::LString::FromText(data), korv::localization::LString::FromText(header));
        p.ok = OkText();
        box.ShowBase(p);
    });
}

void MessageBoxPopup::Queue(std::shared_ptr<MessageBoxPopupParams> p, AutoScreenPriority type) {
    AutoScreens::ShowLater(std::make_shared<QueuedMessageBox>(std::move(p), static_cast<std::int32_t>(type)), true, false);
}

// The box is requested only when this runs, and the task handed back is its close task, so
// awaiting it waits for the box to close.
korv::Task<void> MessageBoxPopup::QueuedMessageBox::ShowScreen() { return Show(p).CloseTask(); }

void MessageBoxPopup::ShowBase(const MessageBoxPopupParams& p) {
    ListenToButtons();
    SetText(text, p.text);
    SetText(header, p.header);
    const auto style = static_cast<std::size_t>(p.cancelButtonStyle);
    // An index past the list keeps the current sprite: with two styles, 0 and 1 are applied and 2
    // changes nothing. A negative value turns into a huge unsigned one and fails the same test.
    if (engine::ui::SpriteImage* image = cancelButtonImage.Get(); image != nullptr && style < buttonStyles.size()) {
        image->sprite = buttonStyles[style].get();
    }
    SetText(okText, p.ok);
    // The cancel label doubles as the switch: null hides the button and leaves its text untouched.
    SetActive(cancelButton, p.cancel != nullptr);
    if (p.cancel) SetText(cancelText, p.cancel);
    SetActive(iconContainer, Icon::References(p.icon));
    if (Icon::References(p.icon)) SetIcon(icon, *p.icon);
    // This icon has no separate container, so the image's own object is toggled.
    if (engine::ui::TextureImage* image = okButtonIcon.Get()) image->Owner().SetActive(Icon::References(p.okButtonIcon));
    if (Icon::References(p.okButtonIcon)) SetIcon(okButtonIcon, *p.okButtonIcon);
    // Holds the caller's default until something overwrites it.
    result = p.defaultResult;
    SetActive(itemsContainer, p.items.has_value());
    if (engine::core::SceneObject* container = itemsContainer.Get(); container != nullptr && p.items) {
        // With no handler installed, the container is active but receives no items.
        if (const auto& show = GuiServices::Current().showItemStacks) show(*container, *p.items);
    }
    SetActive(closeButton, p.showCloseButton);
}

GUIPromise<TimerMessageBox> TimerMessageBox::Show(korv::localization::LStringPtr title,
                                                  korv::localization::LStringPtr message, korv::Duration duration,
                                                  const korv::localization::DurationFormat* format) {
    return UIScreen<>::ShowRaw<TimerMessageBox>([title, message, duration, format](TimerMessageBox& box) {
        box.ShowBase(title, message, duration, format);
    });
}

void TimerMessageBox::ShowBase(korv::localization::LStringPtr titleText, korv::localization::LStringPtr messageText,
                               korv::Duration duration, const korv::localization::DurationFormat* format) {
    SetText(title, std::move(titleText));
    SetText(message, std::move(messageText));
    // The callback is left empty, and a null format falls back to the short one.
    SetText(timer, std::make_shared<LTimeLeft>(duration, std::function<void()>(),
                                               format != nullptr ? format : &korv::localization::DurationFormat::Short()));
}

}  // namespace tamrows::client
