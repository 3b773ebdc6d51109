#pragma once

#include <memory>

#include "client/kernel/delayed_task.h"

namespace tamrows::configs {
class ItemData;
}

namespace tamrows::client {

// Fills the slots lower libraries leave for the bank screens: the shortage flows' bank and energy
// bank (UserGlobal::Screens), the HUD's new-bundle mark and bank check (HomeServices), the
// expedition tutorials' bank walk (ExpeditionServices::openBankScreen) and the placements' compact
// bank (PlacementServices::showBankCompact). InstallCommerce calls it. Start-up, main thread.
void InstallBankServices();

// The expedition tutorials' bank walk: the bank opened without a source and awaited until it is
// there, switched to its full form, scrolled to the first bundle row holding the item (centred)
// and pointed at (angle 90, 5 s); nothing more when no row holds it.
DelayedTask OpenBankScreenForItem(std::shared_ptr<configs::ItemData> item);

}  // namespace tamrows::client
