#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/core/auto_screens.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/core/subscription.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/duration_format.h"
#include "shared/localization/lstring.h"
#include "shared/profile/icon.h"
#include "client/gui/components/sprite_field.h"

namespace tamrows::client {

template <class T>
struct GUIPromise;

// The looks of a message box's cancelling button, indexes into its button sprites.
enum class MessageBoxPopupButtonStyle : std::int32_t { Red = 0, Green = 1, Blue = 2 };

// What one message box shows. `ok` none: the shared "Ok" text (Show fills it in); `cancel` none:
// no cancelling button; `defaultResult` is the answer when the box closes without its buttons.
struct MessageBoxPopupParams {
    MessageBoxPopupParams(korv::localization::LStringPtr text, korv::localization::LStringPtr header)
        : text(std::move(text)), header(std::move(header)) {}

    korv::localization::LStringPtr text;
    korv::localization::LStringPtr header;
    korv::localization::LStringPtr ok;
    korv::localization::LStringPtr cancel;
    std::shared_ptr<Icon> icon;
    std::shared_ptr<Icon> okButtonIcon;
    bool defaultResult = false;
    std::optional<std::vector<configs::ItemStack>> items;
    MessageBoxPopupButtonStyle cancelButtonStyle = MessageBoxPopupButtonStyle::Red;
    bool showCloseButton = false;
};

// The generic message box: a question or a notice with a confirming button (true), an optional
// cancelling button (false) and a per-box default for every other way of closing. Its buttons'
// clicks run CloseOk and CloseCancel. Main thread.
class MessageBoxPopup : public UIScreen<bool> {
public:
    MessageBoxPopup() = default;
    MessageBoxPopup(const MessageBoxPopup& other);

    // Authored parts.
    engine::core::ObjectRef<LText> header, text, okText, cancelText;
    engine::core::ObjectRef<engine::ui::SpriteImage> cancelButtonImage;
    engine::core::ObjectRef<engine::ui::TextureImage> okButtonIcon, icon;
    std::vector<SpriteField> buttonStyles;
    engine::core::ObjectRef<engine::core::SceneObject> buttons, cancelButton, okButton, iconContainer, itemsContainer,
        closeButton;

    // Opens the box with the parameters (filling a missing `ok` in the caller's object).
    static GUIPromise<MessageBoxPopup> Show(const std::shared_ptr<MessageBoxPopupParams>& p);
    // Opens a box with plain texts and the shared "Ok" button.
    static void ShowDebug(const std::string& data, const std::string& header);
    // Queues the box as an automatic popup (main screen only) with the priority.
    static void Queue(std::shared_ptr<MessageBoxPopupParams> p, AutoScreenPriority type);
    // Fills the open box from the parameters.
    void ShowBase(const MessageBoxPopupParams& p);
    void CloseOk() { CloseWithResult(true); }
    void CloseCancel() { CloseWithResult(false); }

    // A queued box: shown when its turn comes, the queue waiting until it has closed.
    class QueuedMessageBox final : public IShowLaterScreen {
    public:
        QueuedMessageBox(std::shared_ptr<MessageBoxPopupParams> p, std::int32_t priority)
            : p(std::move(p)), priority_(priority) {}
        korv::Task<void> ShowScreen() override;
        std::int32_t screenPriority() const override { return priority_; }
        std::shared_ptr<MessageBoxPopupParams> p;

    private:
        std::int32_t priority_;
    };

    void OnCreated() override;

private:
    // Runs CloseOk, CloseCancel and OutsideClick on clicks of the buttons' Button controls (once).
    void ListenToButtons();
    std::vector<engine::core::Subscription> clicks_;
};

// A box with a title, a message and a countdown. Main thread.
class TimerMessageBox : public UIScreen<> {
public:
    engine::core::ObjectRef<LText> title, message, timer;

    // Opens the box counting down `duration` from now in `format` (the short format when none).
    static GUIPromise<TimerMessageBox> Show(korv::localization::LStringPtr title, korv::localization::LStringPtr message,
                                            korv::Duration duration,
                                            const korv::localization::DurationFormat* format = nullptr);
    void ShowBase(korv::localization::LStringPtr title, korv::localization::LStringPtr message, korv::Duration duration,
                  const korv::localization::DurationFormat* format = nullptr);
};

BOOST_DESCRIBE_STRUCT(MessageBoxPopup, (), (header, text, okText, cancelText, cancelButtonImage, okButtonIcon, icon,
                                            buttonStyles,
                                            buttons, cancelButton, okButton, iconContainer, itemsContainer, closeButton))
BOOST_DESCRIBE_STRUCT(TimerMessageBox, (), (title, message, timer))

}  // namespace tamrows::client
