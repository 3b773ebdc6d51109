/*
 * Fills and places the tutorial speech box: SetData handles the head image, the message and the
 * placement independently, skipping a widget whose reference is empty.
 */
#include "client/gui/core/tutorial_text.h"

#include <algorithm>

#include "client/gui/core/gui_services.h"

namespace tamrows::client {

engine::math::Vector2 TutorialText::PivotOf(int position) {
    position = std::clamp(position, 0, 8);
    // The column sets x and the row sets y, which grows upwards: 5 gives column 2 and row 1, so
    // (1.0, 0.5), the middle of the right edge.
    return {static_cast<float>(position % 3) * 0.5f, 1.0f - static_cast<float>(position / 3) * 0.5f};
}

void TutorialText::SetData(const configs::GameItem* character, const std::string& message, int position, bool justText) {
    if (engine::ui::TextureImage* image = head.Get()) {
        image->Owner().SetActive(!justText);
        if (!justText) {
            const bool hasIcon = character != nullptr && Icon::References(character->icon);
            image->texture = hasIcon ? GuiServices::Current().icon(character->icon->guid()) : nullptr;
        }
    }
    if (engine::ui::TextLabel* label = text.Get()) label->SetText(message);
    if (engine::ui::UiRect* rect = movingTarget.Get()) {
        const engine::math::Vector2 at = PivotOf(position);
        rect->pivot = at;
        rect->anchorMin = at;
        rect->anchorMax = at;
        rect->anchoredPosition = {0, 0};
    }
}

}  // namespace tamrows::client
