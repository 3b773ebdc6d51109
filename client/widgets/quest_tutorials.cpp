#include "client/widgets/quest_tutorials.h"

namespace tamrows::client {

void QuestTutorials::ShowHintInline(LText* messageText, LText* buttonText, engine::core::SceneObject* button,
                                    const TutorialHint* hint, QuestTutorialContext) {
    const bool shown = hint != nullptr;
    if (messageText != nullptr) {
        messageText->Owner().SetActive(shown);
        if (shown) messageText->SetText(hint->message);
    }
    if (buttonText != nullptr && shown) buttonText->SetText(hint->buttonText);
    if (button != nullptr) button->SetActive(shown);
}

}  // namespace tamrows::client
