/*
 * Fills world-entity views with an icon, an amount or a stage number. Each reference is looked up
 * on use, and an empty one skips only its own part. The stack overload of WorldIconView goes
 * through the icon overload, and both sprite and icon overloads end in ShowAmount.
 */
#include "client/widgets/world_views.h"

#include "client/visuals/content/global_content_extensions.h"
#include "shared/economy/item_stack_extensions.h"

namespace tamrows::client {

using korv::localization::LString;
using korv::localization::LStringPtr;

void WorldIconView::ShowAmount(LStringPtr text) {
    LText* label = amount.Get();
    if (label == nullptr) return;
    // Toggling the label's owner object keeps a reused view from showing the previous amount when
    // no text is given.
    label->Owner().SetActive(text != nullptr);
    if (text != nullptr) label->SetText(std::move(text));
}

void WorldIconView::SetData(const engine::render::Sprite* sprite, LStringPtr text) {
    if (engine::ui::SpriteImage* shown = image.Get()) shown->sprite = sprite;
    ShowAmount(std::move(text));
}

void WorldIconView::SetData(const std::shared_ptr<Icon>& icon, LStringPtr text) {
    if (engine::ui::SpriteImage* shown = image.Get()) GlobalContentExtensions::SetIcon(*shown, icon);
    ShowAmount(std::move(text));
}

void WorldIconView::SetData(const configs::ItemStack& stack) {
    SetData(ItemStackExtensions::GetIcon(stack), LString::FromInt(stack.amount));
}

void WorldStageView::SetData(std::int32_t value) {
    if (LText* label = stage.Get()) label->SetText(LString::FromInt(value));
}

}  // namespace tamrows::client
