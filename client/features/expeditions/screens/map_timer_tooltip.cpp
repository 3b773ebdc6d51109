/*
 * Toggles the time-left tooltip; one that is still closing counts as not shown, so Show then takes
 * the opening path.
 */
#include "client/features/expeditions/screens/map_timer_tooltip.h"

#include <utility>

namespace tamrows::client {

void MapTimerTooltip::Show(korv::localization::LStringPtr timeleft) {
    if (shown()) {
        Close();
        return;
    }
    if (LText* label = timeLeft.Get()) label->SetText(std::move(timeleft));
    InlineTooltip::Show();
}

}  // namespace tamrows::client
