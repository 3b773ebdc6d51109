#pragma once

#include <cstdint>
#include <memory>

#include "client/kernel/routine.h"

namespace tamrows::client {

class CharacterEntityBehaviour;
class IEntityActionScope;

// What draws a world character: a place or object of the scene with a priority, that accepts some
// characters and gives a character the routine it runs while serving it. Registered in the
// scene's CharacterAttractorRegistry while it is live. Main thread.
class ICharacterAttractor {
public:
    // Takes the next identity number of the process (stable for the object's lifetime, distinct
    // between live attractors): the registry orders attractors of equal priority by it.
    ICharacterAttractor();
    ICharacterAttractor(const ICharacterAttractor&);
    ICharacterAttractor& operator=(const ICharacterAttractor&) { return *this; }
    virtual ~ICharacterAttractor() = default;

    // Whether the attractor accepts `character` now (false for none).
    virtual bool Filter(const CharacterEntityBehaviour* character) = 0;
    // The routine `character` runs while it serves the attractor, stepped once a frame by the
    // character's action runner (`scope`); may be none.
    virtual std::shared_ptr<IRoutine> CharacterControl(CharacterEntityBehaviour& character, IEntityActionScope& scope) = 0;
    // The current priority (an AttractorPriority value or any other integer); higher wins.
    virtual std::int32_t priority() const = 0;

    // The identity number taken at construction (a copy takes a new one).
    std::uint64_t attractorId() const { return attractorId_; }

private:
    std::uint64_t attractorId_;
};

}  // namespace tamrows::client
