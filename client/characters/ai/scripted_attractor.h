#pragma once

#include <string>

#include <boost/describe/class.hpp>

#include "client/characters/ai/character_attractor.h"

namespace tamrows::client {

// An attractor whose routine is one of the character's scripts, aimed at the attractor's entity.
// When the character has no such script the attractor disables itself (which unregisters it), so
// the character falls back to its other choices. Main thread.
class ScriptedAttractor : public CharacterAttractor {
public:
    // Authored: the name of the character script to run.
    std::string script = "Idle";

    // The script's routine, or none (and the attractor disabled) when the character lacks it.
    std::shared_ptr<IRoutine> CharacterControl(CharacterEntityBehaviour& character, IEntityActionScope& scope) override;
    // The name of the script to run now: `script`.
    virtual std::string GetScript() const { return script; }

    BOOST_DESCRIBE_CLASS(ScriptedAttractor, (CharacterAttractor), (script), (), ())
};

}  // namespace tamrows::client
