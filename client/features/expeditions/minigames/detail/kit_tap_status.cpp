/*
 * Copies this frame's pointer reading from InputUtils into the kit's own struct, filled by
 * position, so the field order matters.
 */
#include "client/features/expeditions/minigames/detail/kit_tap_status.h"

#include "client/features/expeditions/minigames/input_utils.h"

namespace tamrows::client::minigame_kit::detail {

KitTapStatus ReadKitTapStatus() {
    const TapStatus tap = InputUtils::GetTapStatus();
    return {tap.screenPosition, tap.startedThisFrame, tap.endedThisFrame, tap.active, tap.isBlockedByUi};
}

}  // namespace tamrows::client::minigame_kit::detail
