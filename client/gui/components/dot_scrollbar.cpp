/*
 * Shows one dot per page and turns a click on a dot into a page index. SetParameters keeps the two
 * numbers, builds the sprite row from them and hands it to the list. The sprites are chosen only
 * at that moment, so a new page or count needs another call.
 */
#include "client/gui/components/dot_scrollbar.h"

#include "client/gui/components/pointer_components.h"
#include "client/gui/core/gui_services.h"

namespace tamrows::client {

void SimpleIconView::SetData(const engine::render::Sprite* sprite) {
    engine::ui::SpriteImage* target = image.Get();
    if (target == nullptr) target = Get<engine::ui::SpriteImage>();
    if (target != nullptr) target->sprite = sprite;
}

void SimpleIconView::SetData(const Icon& icon) {
    const engine::render::Texture* texture = icon.IsSet() ? GuiServices::Current().icon(icon.guid()) : nullptr;
    if (texture == nullptr) {
        SetData(static_cast<const engine::render::Sprite*>(nullptr));
        return;
    }
    // The sprite lives in a member because the image is given its address, which must stay valid
    // after this call.
    iconSprite_ = {};
    iconSprite_.texture = texture;
    iconSprite_.texelRect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    SetData(&iconSprite_);
}

void DotScrollbar::SetParameters(int count, int active) {
    count_ = count;
    active_ = active;
    list.SetData(Sprites());
}

std::vector<const engine::render::Sprite*> DotScrollbar::Sprites() const {
    std::vector<const engine::render::Sprite*> sprites;
    // Count 3 with active 1 gives inactive, active, inactive; an active index out of range leaves
    // no dot active.
    for (int i = 0; i < count_; ++i) sprites.push_back(i == active_ ? activeView.get() : inactiveView.get());
    return sprites;
}

void DotScrollbar::ChildClicked(const engine::core::SceneObject* target) {
    const int at = list.IndexOf(target);
    if (at >= 0) changed.Invoke(at);
}

void DotScrollbar::ChildClicked() { ChildClicked(ClickHandler::currentTarget.Get()); }

}  // namespace tamrows::client
