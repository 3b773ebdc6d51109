#pragma once

#include <memory>

#include "client/kernel/delayed_task.h"
#include "engine/content/content_types.h"

namespace korv {
class TypeRegistrar;
}
namespace tamrows::configs {
class CharacterRelationsData;
}

namespace tamrows::client {

// The relations screen's component types and their invokables (the buttons' clicks), under their
// class names.
void RegisterRelationsScreenTypes(engine::content::ContentTypes& types);
// The static keys of the relations screen and its views.
void RegisterRelationsScreenReflection(korv::TypeRegistrar& registrar);
// Fills the lower libraries' slots the relations screen answers: the HUD's relations button and
// the gazebo's tap open it, the quest tutorial points at a character in its list, and the HUD
// fame widget's help button opens the fame tooltip.
void InstallRelationsScreenServices();
// The quest tutorial's walk: waits for the relations screen, then scrolls its list to the
// character's element and points at it. Completes at once when the screen or the element is
// missing.
DelayedTask PointAtRelationsCharacter(std::shared_ptr<configs::CharacterRelationsData> character);

}  // namespace tamrows::client
