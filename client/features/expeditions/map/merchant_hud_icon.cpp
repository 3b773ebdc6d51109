/*
 * Opens the merchant screen when the HUD icon is tapped; a tap does nothing until the icon has a
 * behaviour with a merchant node.
 */
#include "client/features/expeditions/map/merchant_hud_icon.h"

#include "client/features/expeditions/behaviours/expedition_merchant.h"
#include "client/features/expeditions/map/merchant_screen.h"

namespace tamrows::client {

void MerchantHudIcon::OnPointerClick(engine::ui::PointerData&) {
    if (data == nullptr || data->merchantNode == nullptr) return;
    (void)MerchantScreen::Show(data->merchantNode);
}

}  // namespace tamrows::client
