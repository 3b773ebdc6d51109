/*
 * Answers a tap with one visual response, plus a sound if one is set, and redraws the overhead
 * icon on request. Both node references only decide whether the behaviour is active.
 */
#include "client/world/entity/tap_text_behaviour.h"

#include "client/presentation/audio_utils.h"
#include "client/kernel/utils.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/entity_views.h"
#include "client/world/entity/world_ui.h"
#include "client/world/world_services.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::client {

bool TapTextBehaviour::active() const {
    return EntityViewCondition::CheckConditionPair(activatesWith.get(), deactivatesAfter.get(), controller());
}

void TapTextBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    // The first one set wins: cutscene, then icon, then message. The sound below is independent
    // and plays with any of them, or alone.
    if (cutscene.IsSet()) {
        WorldServices::Current().showCutscene(cutscene, controller(), true);
    } else if (icon) {
        // The floating icon only reads the sprite; the bundles hand sprites out as read-only.
        ShowIcon(std::const_pointer_cast<engine::render::Sprite>(icon.sprite));
    } else if (!message.empty()) {
        ShowMessage(korv::localization::Lkey<>(message, message), false);
    }
    if (sound.IsSet()) AudioUtils::PlayWorld(sound, position(), true);
}

void TapTextBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    // Clearing comes first, so an object without a permanent icon ends up with an empty holder.
    ui.ClearContent();
    if (permanentIcon && icon) WorldServices::Current().overheadIcon(ui, *icon.get());
}

std::optional<std::string> TapTextBehaviour::Validate() const {
    // Built from the message in the same way as in Tap, so the key checked is the key shown.
    const korv::localization::Lkey<> key(message, message);
    return Utils::ValidateLocKey(&key);
}

}  // namespace tamrows::client
