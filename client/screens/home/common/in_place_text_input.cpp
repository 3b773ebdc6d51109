/*
 * Routes a text request to the device keyboard, to a registered overlay, or to an overlay whose
 * scene must be loaded first, and hands the caller a task. The pending request lives in static
 * state shared by these routes, so the OK button, a cancelling click and the keyboard routine
 * settle it through Complete without knowing who asked. A generation counter, advanced by Show and
 * Complete, lets a scene load that finishes late see that its request is over.
 */
#include "client/screens/home/common/in_place_text_input.h"

#include <utility>

#include "client/bundles/catalog.h"
#include "client/gui/text/localization_utils.h"
#include "engine/input/on_screen_keyboard.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

korv::Task<std::optional<std::string>> InPlaceTextInput::Show(std::string initialText, std::int32_t charLimit) {
    Complete(std::nullopt);
    tcs_.emplace();
    // Taken before a route starts, because Complete empties tcs_ and the task must still be there
    // to return.
    korv::Task<std::optional<std::string>> task = tcs_->GetTask();
    if (engine::input::OnScreenKeyboard::Supported()) {
        activeKeyboard_.StartDetached(RoutineCoroutine::Share(KeyboardRoutine(std::move(initialText), charLimit)));
    } else if (InPlaceTextInput* shown = instance()) {
        shown->Run(initialText, charLimit);
    } else {
        AwaitableExtensions::Eat(LoadAndRun(std::move(initialText), charLimit, ++generation_));
    }
    return task;
}

korv::Task<void> InPlaceTextInput::LoadAndRun(std::string text, std::int32_t charLimit, std::uint64_t generation) {
    // The overlay's own scene, loaded beside the others on first use; its component registers
    // itself as the instance when created.
    (void)co_await quarnel::bundler::Catalog::LoadScene<InPlaceTextInput>(quarnel::bundler::SceneLoadMode::Additive);
    InPlaceTextInput* shown = instance();
    if (shown == nullptr || !tcs_ || generation != generation_) co_return;
    shown->Run(text, charLimit);
}

void InPlaceTextInput::Complete(std::optional<std::string> text) {
    ++generation_;
    if (!tcs_) return;
    // The source leaves tcs_ before its result is set, so code that the result sets off may call
    // Show again without its new request being erased here.
    korv::TaskCompletionSource<std::optional<std::string>> pending = std::move(*tcs_);
    tcs_.reset();
    pending.SetResult(std::move(text));
}

RoutineCoroutine InPlaceTextInput::KeyboardRoutine(std::string text, std::int32_t charLimit) {
    const std::shared_ptr<engine::input::KeyboardSession> keyboard =
        engine::input::OnScreenKeyboard::Open(std::move(text), charLimit > 0 ? static_cast<std::size_t>(charLimit) : 0);
    while (keyboard->active()) co_yield RoutineYield{};
    // A keyboard closed any other way than Done cancels the request: left pending, the caller
    // would wait until some later request replaced it.
    if (keyboard->status() != engine::input::KeyboardStatus::Done) {
        Complete(std::nullopt);
        co_return;
    }
    Complete(LocalizationUtils::GetCensoredText(keyboard->text()));
}

void InPlaceTextInput::Run(const std::string& text, std::int32_t charLimit) {
    Owner().SetActive(true);
    engine::ui::TextInput* field = input.Get();
    if (field == nullptr) return;
    // A negative limit must not reach the cast, where -1 would become a huge size; it becomes 0,
    // like zero itself.
    field->characterLimit = charLimit > 0 ? static_cast<std::size_t>(charLimit) : 0;
    field->SetText(text);
    field->Select();
    field->Activate();
}

void InPlaceTextInput::OkClick() {
    engine::ui::TextInput* field = input.Get();
    const std::string text = field != nullptr ? field->text() : std::string();
    if (!LocalizationUtils::GetCensoredText(text).has_value()) return;
    Complete(text);
    Owner().SetActive(false);
}

void InPlaceTextInput::OnPointerClick(engine::ui::PointerData& data) {
    // Clicks that land on the field itself are the field's.
    const engine::ui::TextInput* field = input.Get();
    // Walks up from the pressed object, so a press on a child of the field counts as the field's
    // too. Without a field the loop is skipped and the click cancels.
    for (const engine::core::SceneObject* at = data.rawPressedObject.Get(); field != nullptr && at != nullptr; at = at->Parent()) {
        if (at == &field->Owner()) return;
    }
    Complete(std::nullopt);
    Owner().SetActive(false);
}

void InPlaceTextInput::OnCreated() {
    instance_ = this;
    okClick_.Listen(okButton, [this] { OkClick(); });
    Owner().SetActive(false);
}

void InPlaceTextInput::OnDestroying() {
    // Another instance may have registered since; its entry must stay.
    if (instance_.Get() == this) instance_ = nullptr;
}

void RegisterInPlaceTextInputTypes(engine::content::ContentTypes& types) {
    types.Component<InPlaceTextInput>("InPlaceTextInput");
    types.Invokable<InPlaceTextInput>("OkClick", &InPlaceTextInput::OkClick);
}

}  // namespace tamrows::client
