#include "client/screens/home/hud/side_bar_icon_view.h"

namespace tamrows::client {

// Neutral stand-in definitions; the view's behaviour is built beside its tests.
void SideBarIconView::SetData(std::shared_ptr<ITemporaryEvent> event) { event_ = std::move(event); }
void SideBarIconView::OnPointerClick(engine::ui::PointerData&) {}

}  // namespace tamrows::client
