/*
 * Stores the awards it is given, switches the icon's override sprite by lock state, and hands the
 * stored awards to the tooltip on a click.
 */
#include "client/widgets/award_item_view.h"

#include "client/widgets/tooltips/award_tooltips.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

void AwardItemView::SetData(std::vector<configs::ItemStack> value, bool unlocked) {
    awards = std::move(value);
    if (engine::ui::SpriteImage* image = icon.Get()) image->overrideSprite = unlocked ? unlockedSprite.get() : nullptr;
}

void AwardItemView::OnPointerClick(engine::ui::PointerData&) {
    AwardToolTip::Show(awards, nullptr, Owner().Get<engine::ui::UiRect>(), TooltipPosition::Top, nullptr, true);
}

}  // namespace tamrows::client
