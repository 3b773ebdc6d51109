/*
 * Opens a text tooltip on a target and fills in its parts. Show packs the three strings into one
 * Data value for the shared opening code, which hands it to SetData; a press on the button ends in
 * ButtonClick.
 */
#include "client/widgets/tooltips/text_tooltip.h"

namespace tamrows::client {

using korv::localization::LStringPtr;

GUIPromise<TextTooltip> TextTooltip::Show(LStringPtr text, engine::ui::UiRect* target, LStringPtr button, LStringPtr header,
                                          TooltipPosition position) {
    return GlobalToolTip::ShowRaw<TextTooltip>(Data{std::move(text), std::move(button), std::move(header)}, target, nullptr,
                                               position);
}

void TextTooltip::OnCreated() {
    buttonClick_.Listen(button, [this] { ButtonClick(); });
    GlobalToolTip::OnCreated();
}

void TextTooltip::SetData(Data data) {
    auto& [body, caption, title] = data;
    if (LText* label = text.Get()) label->SetText(body);
    // Set both ways, so a template saved with its button hidden still shows it when there is a
    // caption.
    if (engine::core::SceneObject* object = button.Get()) object->SetActive(caption != nullptr);
    if (LText* label = buttonText.Get(); label != nullptr && caption != nullptr) label->SetText(caption);
    if (LText* label = header.Get()) {
        label->Owner().SetActive(title != nullptr);
        if (title != nullptr) label->SetText(title);
    }
}

}  // namespace tamrows::client
