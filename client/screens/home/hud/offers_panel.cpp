#include "client/screens/home/hud/offers_panel.h"

namespace tamrows::client {

// Neutral stand-in definitions; the panel's behaviour is built beside its tests.
bool OffersPanelView::selected() const { return false; }
void OffersPanelView::SetSelected(bool) {}
void OffersPanelView::OnPointerClick(engine::ui::PointerData&) {}
void OffersPanel::OnEnabled() {}
void OffersPanel::RefreshNextFrame() {}

}  // namespace tamrows::client
