#pragma once

#include <memory>
#include <string>

#include <boost/describe/class.hpp>

#include "client/kernel/routine.h"
#include "engine/core/object_ref.h"
#include "client/world/entity/entity_behaviour.h"
#include "shared/configs/catalog/progression/characters.h"

namespace tamrows::client {

class EntityController;
class ICharacterAttractor;

// The behaviour of a walking world character other than the player avatar. So far it holds what
// the attractors read of a character: its config, the attractors it serves now and served before
// (pointers compared only, never called through), and its script lookup. Main thread.
class CharacterEntityBehaviour : public EntityBehaviour {
public:
    // The character's config (carries canHelpExcavating); may be none.
    std::shared_ptr<configs::CharacterData> character;
    // The attractor served before the current one, and the one served now (none: none).
    const ICharacterAttractor* prevAttractor = nullptr;
    const ICharacterAttractor* currentAttractor = nullptr;
    // True while the character does nothing that matters (idling, hiding, waiting, or waiting
    // for an excavation job); the excavation queue hands jobs only to idle helpers.
    bool idle = false;
    // The character's script lookup: a component on the same object, taken when first needed and
    // added (a CharacterScript) when the object has none. The component belongs to the object.
    engine::core::ObjectRef<engine::core::Component> scriptCollection;

    // The routine of the character's script `name` aimed at `target`, or none; none logs the
    // warning "Character " + the object's name + " has no scripted command " + name.
    std::shared_ptr<IRoutine> GetScript(const std::string& name, EntityController* target);

    BOOST_DESCRIBE_CLASS(CharacterEntityBehaviour, (EntityBehaviour), (character), (), ())
};

}  // namespace tamrows::client
