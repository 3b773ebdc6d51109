#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/world/entity/entity_behaviour.h"
#include "shared/configs/catalog/progression/characters.h"

namespace tamrows::client {

class ICharacterAttractor;

// The behaviour of a walking world character other than the player avatar. So far it holds what
// the attractor registry reads of a character: its config and the attractors it serves now and
// served before (pointers compared only, never called through). Main thread.
class CharacterEntityBehaviour : public EntityBehaviour {
public:
    // The character's config (carries canHelpExcavating); may be none.
    std::shared_ptr<configs::CharacterData> character;
    // The attractor served before the current one, and the one served now (none: none).
    const ICharacterAttractor* prevAttractor = nullptr;
    const ICharacterAttractor* currentAttractor = nullptr;

    BOOST_DESCRIBE_CLASS(CharacterEntityBehaviour, (EntityBehaviour), (character), (), ())
};

}  // namespace tamrows::client
