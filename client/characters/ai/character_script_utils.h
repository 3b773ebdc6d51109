#pragma once

#include <memory>

#include "client/kernel/routine.h"
#include "shared/configs/live/expeditions/node_families.h"

namespace tamrows::client {
class CharacterEntityBehaviour;
class EntityController;
}  // namespace tamrows::client

namespace tamrows::client::StateScript {

// What characters do at the objects of expedition nodes. Main thread.
struct CharacterScriptUtils {
    // The routine `character` runs at `target` while the object is in `state`: the script the
    // settings name for the state (CharacterEntityBehaviour::GetScript), else the interaction with
    // the target playing the state's animation, else none (no script and no animation).
    static std::shared_ptr<IRoutine> GetCharacterRoutine(configs::AttractorObjectState state, CharacterEntityBehaviour& character,
                                                         const configs::EntityAttractorSettings& attractorSettings,
                                                         EntityController* target);
};

}  // namespace tamrows::client::StateScript
