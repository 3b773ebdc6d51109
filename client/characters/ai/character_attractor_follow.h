#pragma once

#include <boost/describe/class.hpp>

#include "client/characters/ai/character_attractor.h"

namespace tamrows::client {

// An attractor that keeps its characters near it: a character farther than `maxDistance` walks
// back until it is within `targetDistance`; nearer, it stays. The routine never ends by itself:
// the character leaves it when its action is exited. Main thread.
class CharacterAttractorFollow final : public CharacterAttractor {
public:
    // Authored.
    float maxDistance = 10;
    float targetDistance = 2;

    // The endless follow routine of `scope`'s character; it ends when the attractor is gone.
    std::shared_ptr<IRoutine> CharacterControl(CharacterEntityBehaviour& character, IEntityActionScope& scope) override;

    BOOST_DESCRIBE_CLASS(CharacterAttractorFollow, (CharacterAttractor), (maxDistance, targetDistance), (), ())
};

}  // namespace tamrows::client
