#pragma once

#include <boost/describe/class.hpp>

#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"

namespace tamrows::client {

// The spawn handler a cutscene adds to every entity of a temporary object it creates: the entity
// always spawns (whatever the clouds over it) and may be shown unspawned, so the cutscene's own
// objects appear wherever the cutscene puts them. Added by code, never authored. Main thread.
class CutsceneBehaviour final : public EntityBehaviour, public IEntitySpawnHandler {
public:
    bool shouldSpawn() const override { return true; }
    bool unspawnedStatePossible() const override { return true; }
    BOOST_DESCRIBE_CLASS(CutsceneBehaviour, (EntityBehaviour), (), (), ())
};

}  // namespace tamrows::client
