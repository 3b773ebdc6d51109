/*
 * Sets a placeholder's title once on creation and answers each tap with a tooltip whose text
 * belongs to MapScreen, so changing that key changes this tooltip too.
 */
#include "client/features/expeditions/map/coming_soon_view.h"

#include <memory>

#include "client/screens/home/hud/map_screen.h"
#include "client/widgets/tooltips/text_tooltip.h"

namespace tamrows::client::world_map {

korv::localization::StaticKeyClass ComingSoonView::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "ComingSoonView";
    type.fields = {korv::localization::StaticKeyField::Key("ComingSoon", ComingSoon)};
    return type;
}

void ComingSoonView::OnCreated() {
    Component::OnCreated();
    if (LText* label = title.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(ComingSoon));
}

// The result of Show is dropped, so the tap does not wait for the tooltip to close.
void ComingSoonView::OnPointerClick(engine::ui::PointerData&) {
    (void)TextTooltip::Show(std::make_shared<korv::localization::Lkey<>>(MapScreen::SoonDescription), Owner().Get<engine::ui::UiRect>(),
                            nullptr, nullptr, TooltipPosition::Top);
}

}  // namespace tamrows::client::world_map
