#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/gui/core/button_click_listener.h"
#include "client/kernel/routine_coroutine.h"
#include "client/kernel/routine_wrap.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/text_input.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// Asks the player for one line of text and answers it asynchronously: through the device's
// on-screen keyboard where there is one, else through its own field over the screen with an OK
// button (a click beside the field cancels). Entered text passes the locale's censor check. At
// most one request is pending; a new one answers the old with none. One instance registers
// itself when created and hides its object. Main thread.
class InPlaceTextInput : public engine::core::Component, public engine::ui::PointerClickReceiver {
public:
    engine::core::ObjectRef<engine::ui::TextInput> input;
    // The OK button.
    engine::core::ObjectRef<engine::core::SceneObject> okButton;

    // The registered instance, or null.
    static InPlaceTextInput* instance() { return instance_.Get(); }
    // Starts a request with the text and the limit (0: none); the task answers the entered text,
    // or none when the request was cancelled or replaced.
    static korv::Task<std::optional<std::string>> Show(std::string initialText, std::int32_t charLimit);
    // Answers the pending request (when there is one) and forgets it.
    static void Complete(std::optional<std::string> text);
    // Shows the in-place field with the text and the limit, selected for typing.
    void Run(const std::string& text, std::int32_t charLimit);
    // The OK button: the field's text once the censor accepts it, and the field hides; a rejected
    // text keeps it open.
    void OkClick();
    // A click on the component beside the field: none, and the field hides.
    void OnPointerClick(engine::ui::PointerData& data) override;

    void OnCreated() override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(InPlaceTextInput, (), (input, okButton), (), ())

private:
    ButtonClickListener okClick_;
    static RoutineCoroutine KeyboardRoutine(std::string text, std::int32_t charLimit);
    // Loads the overlay's scene when no instance exists, then shows the field for the request of
    // that generation (a request answered or replaced meanwhile is left alone).
    static korv::Task<void> LoadAndRun(std::string text, std::int32_t charLimit, std::uint64_t generation);

    static inline engine::core::ObjectRef<InPlaceTextInput> instance_;
    static inline std::optional<korv::TaskCompletionSource<std::optional<std::string>>> tcs_;
    static inline RoutineWrap activeKeyboard_;
    static inline std::uint64_t generation_ = 0;
};

// Registers the in-place text input's component type and its OK invokable.
void RegisterInPlaceTextInputTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
