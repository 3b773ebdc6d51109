/*
 * Opens the roulette on a press and drops the returned promise, as nothing here awaits it.
 */
#include "client/sdk/placements/screens/roulette_screen_button.h"

#include "client/sdk/placements/screens/roulette_placement_screen.h"

namespace tamrows::client {

void RouletteScreenButton::OnCreated() {
    click_.Listen(&Owner(), [] { (void)RoulettePlacementScreen::Show(); });
}

}  // namespace tamrows::client
