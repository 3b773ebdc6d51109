/*
 * Adds a decor preview to the stack view; DecorOf decides both whether the button shows and
 * whether a click opens the screen.
 */
#include "client/widgets/item_stack_view_with_decor_preview.h"

#include "client/widgets/popups/decor_info_screen.h"
#include "engine/ui/pointer_events.h"

namespace tamrows::client {

void ItemStackViewWithDecorPreview::SetData(configs::ItemStack value) {
    // Asks about the incoming value, since stack() still holds the previous one, and does so
    // before the move below.
    if (engine::core::SceneObject* button = decorPreviewButton.Get()) button->SetActive(DecorInfoScreen::DecorOf(value) != nullptr);
    ItemStackView::SetData(std::move(value));
}

void ItemStackViewWithDecorPreview::OnPointerClick(engine::ui::PointerData&) {
    if (auto decor = DecorInfoScreen::DecorOf(stack())) (void)DecorInfoScreen::Show(std::move(decor));
}

void ItemStackViewWithDecorPreview::OnPointerDown(engine::ui::PointerData&) {
    if (engine::ui::PointerEvents* events = engine::ui::PointerEvents::Current()) events->SetSelected(&Owner());
}

}  // namespace tamrows::client
